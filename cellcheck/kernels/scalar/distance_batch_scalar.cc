// The check's batch measure a pair at a time.
#include "cellcheck/kernels/distance_batch.h"

namespace cellcheck {

std::size_t cell_distances_scalar(const Grid& grid, const std::int32_t* xs, const std::int32_t* ys,
                                  std::size_t count, std::int32_t last, std::int32_t bound,
                                  std::int32_t* distances) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t d = cell_distance(grid, xs[i], ys[i]);
    distances[i] = d;
    if (d < last || d > bound) return i;
    last = d;
  }
  return count;
}

}  // namespace cellcheck
