// The check's measures over many pairs at once, eight to a vector, for the vectorised scan's
// batches: their distances, and whether a short run of them repeats a pair.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cellcheck/cell_distance.h"
#include "framework/kernels/scan_path.h"

namespace cellcheck {

#if CHECKER_VECTOR_KERNELS
// distances[i] = cell_distance(grid, xs[i], ys[i]) for i < count rounded up to a multiple of 8:
// all three arrays must have that many elements. Only where best_scan_path() is Vector.
CHECKER_VECTOR_TARGET void cell_distances(const Grid& grid, const std::int32_t* xs,
                                          const std::int32_t* ys, std::size_t count,
                                          std::int32_t* distances);

// The most pairs repeats_within compares.
inline constexpr std::size_t kMostCompared = 32;

// Whether any of the `count` pairs (xs[i], ys[i]) (at most kMostCompared) equals an earlier one.
// Both arrays must have kMostCompared elements from the first.
CHECKER_VECTOR_TARGET bool repeats_within(const std::int32_t* xs, const std::int32_t* ys,
                                          std::size_t count);
#endif

}  // namespace cellcheck
