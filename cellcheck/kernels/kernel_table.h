// The check's kernels as one table per instruction set: the pair scan and the batch measures.
// The best table this processor runs is chosen once, when the check first asks; the check calls
// every kernel through it, so the batch logic around the kernels is the same on every machine and
// in every build, the scalar-only one included.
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

// The entry the check uses: best_kernels() unless use_kernels chose another.
const KernelTable& kernels();

// For tests, to hold the entries against each other: the check uses `table` from now on.
void use_kernels(const KernelTable& table);

}  // namespace cellcheck
