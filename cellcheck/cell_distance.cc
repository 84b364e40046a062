#include "cellcheck/cell_distance.h"

#include "cellcheck/wrapping.h"

namespace checker {
namespace {

// The lower corner, along one axis, of the cell that holds `coordinate`: the quotient truncates
// toward zero, so for a negative coordinate it is one cell too far right.
std::int32_t containing_cell_corner(std::int32_t coordinate, std::int32_t size) {
  std::int32_t q = coordinate / size;
  if (wrap_mul(q, size) > coordinate) q = wrap_sub(q, 1);
  return wrap_mul(q, size);
}

}  // namespace

void locate_centre_cell() {
  centre_cell_x = containing_cell_corner(centre_x, cell_width);
  centre_cell_y = containing_cell_corner(centre_y, cell_height);
}

std::int32_t point_distance(std::int32_t x, std::int32_t y) {
  return wrap_add(wrap_square(wrap_sub(x, centre_x)), wrap_square(wrap_sub(y, centre_y)));
}

std::int32_t min_long(std::int32_t a, std::int32_t b) { return a < b ? a : b; }

std::int32_t cell_distance(std::int32_t x, std::int32_t y) {
  const std::int32_t right = wrap_add(x, cell_width);
  const std::int32_t top = wrap_add(y, cell_height);
  std::int32_t d = point_distance(x, y);
  d = min_long(d, point_distance(right, y));
  d = min_long(d, point_distance(right, top));
  d = min_long(d, point_distance(x, top));
  if (x == centre_cell_x) {
    d = min_long(wrap_square(wrap_sub(y, centre_y)), wrap_square(wrap_sub(top, centre_y)));
  }
  if (y == centre_cell_y) {
    d = min_long(wrap_square(wrap_sub(x, centre_x)), wrap_square(wrap_sub(right, centre_x)));
  }
  if (x == centre_cell_x && y == centre_cell_y) d = 0;
  return d;
}

}  // namespace checker
