// The check's batch measures a pair at a time.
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

void group_keys_scalar(const std::int32_t* xs, const std::int32_t* ys, std::size_t count,
                       std::uint32_t a, std::uint32_t b, std::uint64_t* keys,
                       std::uint32_t* hashes) {
  for (std::size_t i = 0; i < count; ++i) {
    const auto x = static_cast<std::uint32_t>(xs[i]);
    const auto y = static_cast<std::uint32_t>(ys[i]);
    keys[i] = (std::uint64_t{x} << 32) | y;
    hashes[i] = x * a + y * b;
  }
}

}  // namespace cellcheck
