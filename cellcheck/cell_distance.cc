#include "cellcheck/cell_distance.h"

#include <algorithm>

#include "cellcheck/wrapping.h"

namespace cellcheck {
namespace {

// The lower corner, along one axis, of the cell that holds `coordinate`: the quotient truncates
// toward zero, so for a negative coordinate it is one cell too far right.
std::int32_t containing_cell_corner(std::int32_t coordinate, std::int32_t size) {
  std::int32_t q = coordinate / size;
  if (wrap_mul(q, size) > coordinate) q = wrap_sub(q, 1);
  return wrap_mul(q, size);
}

}  // namespace

void locate_centre_cell(Grid& grid) {
  grid.centre_cell_x = containing_cell_corner(grid.centre_x, grid.cell_width);
  grid.centre_cell_y = containing_cell_corner(grid.centre_y, grid.cell_height);
}

Grid make_grid(std::int32_t cell_width, std::int32_t cell_height, std::int32_t centre_x,
               std::int32_t centre_y) {
  Grid grid{cell_width, cell_height, centre_x, centre_y};
  locate_centre_cell(grid);
  return grid;
}

std::int32_t point_distance(const Grid& grid, std::int32_t x, std::int32_t y) {
  return wrap_add(wrap_square(wrap_sub(x, grid.centre_x)), wrap_square(wrap_sub(y, grid.centre_y)));
}

std::int32_t min_long(std::int32_t a, std::int32_t b) { return a < b ? a : b; }

bool is_grid_corner(const Grid& grid, CellPoint point) {
  // At 64 bits, where the most negative x over a size of -1 cannot overflow.
  return std::int64_t{point.x} % grid.cell_width == 0 &&
         std::int64_t{point.y} % grid.cell_height == 0;
}

std::int32_t cell_distance(const Grid& grid, std::int32_t x, std::int32_t y) {
  const std::int32_t right = wrap_add(x, grid.cell_width);
  const std::int32_t top = wrap_add(y, grid.cell_height);
  std::int32_t d = point_distance(grid, x, y);
  d = min_long(d, point_distance(grid, right, y));
  d = min_long(d, point_distance(grid, right, top));
  d = min_long(d, point_distance(grid, x, top));
  if (x == grid.centre_cell_x) {
    d = min_long(wrap_square(wrap_sub(y, grid.centre_y)),
                 wrap_square(wrap_sub(top, grid.centre_y)));
  }
  if (y == grid.centre_cell_y) {
    d = min_long(wrap_square(wrap_sub(x, grid.centre_x)),
                 wrap_square(wrap_sub(right, grid.centre_x)));
  }
  if (x == grid.centre_cell_x && y == grid.centre_cell_y) d = 0;
  return d;
}

std::int64_t unwrapped_cell_distance(const Grid& grid, std::int32_t x, std::int32_t y) {
  const auto square = [](std::int64_t v) { return v * v; };
  const std::int64_t cx = grid.centre_x;
  const std::int64_t cy = grid.centre_y;
  const std::int64_t left = x;
  const std::int64_t bottom = y;
  const std::int64_t right = left + grid.cell_width;
  const std::int64_t top = bottom + grid.cell_height;
  // Each coordinate difference is below 2^31 + 2^16 in size: a square fits in 63 bits, and the
  // sum of two in 64 unsigned ones.
  const auto point = [&](std::int64_t px, std::int64_t py) {
    return static_cast<std::uint64_t>(square(px - cx)) +
           static_cast<std::uint64_t>(square(py - cy));
  };
  std::uint64_t d =
      std::min({point(left, bottom), point(right, bottom), point(right, top), point(left, top)});
  if (x == grid.centre_cell_x) {
    d = static_cast<std::uint64_t>(std::min(square(bottom - cy), square(top - cy)));
  }
  if (y == grid.centre_cell_y) {
    d = static_cast<std::uint64_t>(std::min(square(left - cx), square(right - cx)));
  }
  if (x == grid.centre_cell_x && y == grid.centre_cell_y) d = 0;
  // Beyond any radius's square either way: kept in range of the signed result.
  return static_cast<std::int64_t>(std::min<std::uint64_t>(d, std::uint64_t{1} << 62));
}

}  // namespace cellcheck
