// The check's measures over many pairs at once, for the batches of the pair scan: their
// distances, how many of them from the first pass the checks of order and radius, and their keys
// and hashes in the equal-distance group. One entry per
// instruction set, each the twin of the scalar one; the kernel table (kernel_table.h) says which
// runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cellcheck/cell_distance.h"
#include "framework/kernels/instruction_set.h"
#include "framework/kernels/pair_scan.h"

namespace cellcheck {

// The pairs a distance kernel computes at once: it may compute as far as `count` rounded up to a
// multiple of this.
inline constexpr std::size_t kDistancesAtOnce = 8;

// distances[i] = cell_distance(grid, xs[i], ys[i]) for i < count. Returns how many pairs from the
// first are in order and within the bound: each distance at least the one before it (the first
// at least `last`) and at most `bound`; count when all are. All three arrays must have count
// rounded up to a multiple of kDistancesAtOnce elements.
using DistanceBatch = std::size_t(const Grid& grid, const std::int32_t* xs, const std::int32_t* ys,
                                  std::size_t count, std::int32_t last, std::int32_t bound,
                                  std::int32_t* distances);

// A batch may hold a whole scan: the scan's arrays hold what a kernel computes past its last pair.
static_assert(checker::PlainPairs::kRoom >=
                  (checker::PlainPairs::kMostPairs + kDistancesAtOnce - 1) / kDistancesAtOnce *
                      kDistancesAtOnce,
              "a distance kernel on a whole scan would reach past the scan's arrays");

// The equal-distance group's view of a batch: keys[i] = x in the high half and y in the low half
// (the group's key of pair i), hashes[i] = x·a + y·b (mod 2^32, the small table's hash), for
// i < count, (x, y) = (xs[i], ys[i]). The arrays must have count rounded up to a multiple of
// kDistancesAtOnce elements.
using GroupKeys = void(const std::int32_t* xs, const std::int32_t* ys, std::size_t count,
                       std::uint32_t a, std::uint32_t b, std::uint64_t* keys,
                       std::uint32_t* hashes);

std::size_t cell_distances_scalar(const Grid& grid, const std::int32_t* xs, const std::int32_t* ys,
                                  std::size_t count, std::int32_t last, std::int32_t bound,
                                  std::int32_t* distances);

void group_keys_scalar(const std::int32_t* xs, const std::int32_t* ys, std::size_t count,
                       std::uint32_t a, std::uint32_t b, std::uint64_t* keys,
                       std::uint32_t* hashes);

#if CHECKER_AVX2_KERNELS
CHECKER_AVX2_TARGET void group_keys_avx2(const std::int32_t* xs, const std::int32_t* ys,
                                         std::size_t count, std::uint32_t a, std::uint32_t b,
                                         std::uint64_t* keys, std::uint32_t* hashes);
CHECKER_AVX2_TARGET std::size_t cell_distances_avx2(const Grid& grid, const std::int32_t* xs,
                                                    const std::int32_t* ys, std::size_t count,
                                                    std::int32_t last, std::int32_t bound,
                                                    std::int32_t* distances);
#endif

}  // namespace cellcheck
