// The check's batch measures a pair at a time.
#include "cellcheck/kernels/distance_batch.h"

namespace cellcheck {

void cell_distances_scalar(const Grid& grid, const std::int32_t* xs, const std::int32_t* ys,
                           std::size_t count, std::int32_t* distances) {
  for (std::size_t i = 0; i < count; ++i) distances[i] = cell_distance(grid, xs[i], ys[i]);
}

bool repeats_within_scalar(const std::int32_t* xs, const std::int32_t* ys, std::size_t count) {
  for (std::size_t k = 1; k < count; ++k) {
    for (std::size_t j = 0; j < k; ++j) {
      if (xs[j] == xs[k] && ys[j] == ys[k]) return true;
    }
  }
  return false;
}

}  // namespace cellcheck
