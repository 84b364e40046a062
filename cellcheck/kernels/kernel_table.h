// The check's kernels as one table per instruction set: the pair scan and the batch measures.
// The table is chosen once, when the check first asks: the best one this processor runs, or a
// narrower one the environment's CELLCHECK_KERNELS names. The check calls every kernel through
// it, so the batch logic around the kernels is the same on every machine and in every build, the
// scalar-only one included.
#pragma once

#include <string_view>

#include "cellcheck/kernels/distance_batch.h"
#include "framework/kernels/pair_scan.h"

namespace cellcheck {

struct KernelTable {
  std::string_view name;
  checker::PairScan* scan_plain_pairs;
  DistanceBatch* cell_distances;
  GroupKeys* group_keys;
};

// The scalar entry, which every processor runs.
const KernelTable& scalar_kernels();

// The AVX2 entry, or nullptr where this build or this processor cannot run it.
const KernelTable* avx2_kernels();

// The AVX-512 entry (its scan's first pass; the AVX2 batch measures), or nullptr where this
// build or this processor cannot run it.
const KernelTable* avx512_kernels();

// The fastest entry this build and this processor run.
const KernelTable& best_kernels();

// The entry a value of CELLCHECK_KERNELS names ("scalar", "avx2", "avx512"), where this build
// and this processor run it; for a value they cannot run, or an unknown one, best_kernels(). A
// user may thus rule the wider entries out, never in: the verdicts and bytes are the same under
// every entry, only the speed differs.
const KernelTable& kernels_named(std::string_view value);

// The entry a run uses: kernels_named() of CELLCHECK_KERNELS (best_kernels() where it is unset),
// the environment read on the first ask only.
const KernelTable& run_kernels();

// The entry the check uses: run_kernels() unless use_kernels chose another.
const KernelTable& kernels();

// For tests, to hold the entries against each other: the check uses `table` from now on.
void use_kernels(const KernelTable& table);

}  // namespace cellcheck
