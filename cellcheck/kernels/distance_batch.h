// The check's measures over many pairs at once, for the batches of the pair scan: their
// distances, and whether a short run of them repeats a pair. One entry per instruction set, each
// the twin of the scalar one; the kernel table (kernel_table.h) says which runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cellcheck/cell_distance.h"
#include "framework/kernels/instruction_set.h"
#include "framework/kernels/pair_scan.h"

namespace cellcheck {

// distances[i] = cell_distance(grid, xs[i], ys[i]) for i < count. A kernel may compute as far as
// count rounded up to a multiple of 8: all three arrays must have that many elements.
using DistanceBatch = void(const Grid& grid, const std::int32_t* xs, const std::int32_t* ys,
                           std::size_t count, std::int32_t* distances);

// The most pairs a repeat test compares.
inline constexpr std::size_t kMostCompared = 32;

// Whether any of the `count` pairs (xs[i], ys[i]) (at most kMostCompared) equals an earlier one.
// Both arrays must have kMostCompared elements from the first.
using RepeatTest = bool(const std::int32_t* xs, const std::int32_t* ys, std::size_t count);

// A run compared for repeats may start at any pair of a scan: the scan's arrays hold the values
// such a test loads past the last pair.
static_assert(checker::PlainPairs::kRoom >= checker::PlainPairs::kMostPairs + kMostCompared,
              "a repeat test of a run at a scan's last pair would read past the scan's arrays");

void cell_distances_scalar(const Grid& grid, const std::int32_t* xs, const std::int32_t* ys,
                           std::size_t count, std::int32_t* distances);
bool repeats_within_scalar(const std::int32_t* xs, const std::int32_t* ys, std::size_t count);

#if CHECKER_AVX2_KERNELS
CHECKER_AVX2_TARGET void cell_distances_avx2(const Grid& grid, const std::int32_t* xs,
                                             const std::int32_t* ys, std::size_t count,
                                             std::int32_t* distances);
CHECKER_AVX2_TARGET bool repeats_within_avx2(const std::int32_t* xs, const std::int32_t* ys,
                                             std::size_t count);
#endif

}  // namespace cellcheck
