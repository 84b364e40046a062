#include "cellcheck/kernels/kernel_table.h"

#include <cstdlib>

namespace cellcheck {
namespace {

constexpr KernelTable kScalar{"scalar", checker::scan_plain_pairs_scalar, cell_distances_scalar,
                              group_keys_scalar};
#if CHECKER_AVX2_KERNELS
constexpr KernelTable kAvx2{"avx2", checker::scan_plain_pairs_avx2, cell_distances_avx2,
                            group_keys_avx2};
// The batch measures stay the AVX2 ones: in a large output they take a sixth of the time the scan
// takes.
constexpr KernelTable kAvx512{"avx512", checker::scan_plain_pairs_avx512, cell_distances_avx2,
                              group_keys_avx2};
#endif

// Chosen on the first ask rather than before main, as the detection it reads is itself set
// before main, in another file, in an order the language leaves open.
const KernelTable* chosen = nullptr;

}  // namespace

const KernelTable& scalar_kernels() { return kScalar; }

const KernelTable* avx2_kernels() {
#if CHECKER_AVX2_KERNELS
  if (checker::runs_kernels_of(checker::InstructionSet::Avx2)) return &kAvx2;
#endif
  return nullptr;
}

const KernelTable* avx512_kernels() {
#if CHECKER_AVX2_KERNELS
  if (checker::runs_kernels_of(checker::InstructionSet::Avx512)) return &kAvx512;
#endif
  return nullptr;
}

const KernelTable& best_kernels() {
  if (const KernelTable* avx512 = avx512_kernels()) return *avx512;
  if (const KernelTable* avx2 = avx2_kernels()) return *avx2;
  return kScalar;
}

const KernelTable& kernels_named(std::string_view value) {
  if (value == "scalar") return kScalar;
  const KernelTable* named = nullptr;
  if (value == "avx2") named = avx2_kernels();
  if (value == "avx512") named = avx512_kernels();
  return named != nullptr ? *named : best_kernels();
}

const KernelTable& run_kernels() {
  static const KernelTable& table = []() -> const KernelTable& {
    const char* value = std::getenv("CELLCHECK_KERNELS");
    return kernels_named(value != nullptr ? value : "");
  }();
  return table;
}

const KernelTable& kernels() {
  if (chosen == nullptr) chosen = &run_kernels();
  return *chosen;
}

void use_kernels(const KernelTable& table) { chosen = &table; }

}  // namespace cellcheck
