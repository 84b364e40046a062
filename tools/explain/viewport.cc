#include "tools/explain/viewport.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace explain {
namespace {

// The smallest number at least `from` that is `origin` plus a multiple of `step` (step > 0).
std::int64_t first_at_or_after(std::int64_t from, std::int64_t origin, std::int64_t step) {
  std::int64_t offset = (from - origin) % step;
  if (offset < 0) offset += step;
  return offset == 0 ? from : from + (step - offset);
}

bool on_line(std::int64_t at, std::int64_t origin, std::int64_t step) {
  return (at - origin) % step == 0;
}

// More than the square of any radius (|radius| <= 2^31): what a cell too far out to measure in 64
// bits measures instead.
constexpr std::int64_t kBeyondAnyRadius = (std::int64_t{1} << 62) + 1;

// One axis's part of the exact measure, at most kBeyondAnyRadius: a corner and the centre may lie
// 2^32 apart, whose square 64 bits do not hold.
std::int64_t bounded_axis_part(std::int64_t corner, std::int64_t size, std::int64_t centre,
                               std::int64_t centre_corner) {
  if (corner == centre_corner) return 0;
  const std::int64_t near =
      std::min(std::llabs(corner - centre), std::llabs(corner + size - centre));
  return near > (std::int64_t{1} << 31) ? kBeyondAnyRadius : near * near;
}

bool fits_int32(std::int64_t value) {
  return value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

Window window_around(const cellcheck::Grid& grid, std::int32_t radius,
                     std::optional<cellcheck::CellPoint> focus) {
  const std::int64_t width = std::llabs(grid.cell_width);
  const std::int64_t height = std::llabs(grid.cell_height);
  const std::int64_t reach_x = std::llabs(radius) / width + 1;
  const std::int64_t reach_y = std::llabs(radius) / height + 1;
  Window window;
  window.whole = 2 * reach_x + 1 <= kWindowCells && 2 * reach_y + 1 <= kWindowCells;
  const cellcheck::CellPoint at = window.whole || !focus
                                      ? cellcheck::CellPoint{grid.centre_cell_x, grid.centre_cell_y}
                                      : *focus;
  const std::int64_t half_x = window.whole ? reach_x : kWindowCells / 2;
  const std::int64_t half_y = window.whole ? reach_y : kWindowCells / 2;
  window.left = std::min<std::int64_t>(at.x, std::int64_t{at.x} + grid.cell_width) - half_x * width;
  window.right =
      std::max<std::int64_t>(at.x, std::int64_t{at.x} + grid.cell_width) + half_x * width;
  window.bottom =
      std::min<std::int64_t>(at.y, std::int64_t{at.y} + grid.cell_height) - half_y * height;
  window.top =
      std::max<std::int64_t>(at.y, std::int64_t{at.y} + grid.cell_height) + half_y * height;
  window.columns = 2 * half_x + 1;
  window.rows = 2 * half_y + 1;
  return window;
}

bool inside(const cellcheck::Grid& grid, const Window& window, cellcheck::CellPoint cell) {
  const std::int64_t x_end = std::int64_t{cell.x} + grid.cell_width;
  const std::int64_t y_end = std::int64_t{cell.y} + grid.cell_height;
  return std::min<std::int64_t>(cell.x, x_end) >= window.left &&
         std::max<std::int64_t>(cell.x, x_end) <= window.right &&
         std::min<std::int64_t>(cell.y, y_end) >= window.bottom &&
         std::max<std::int64_t>(cell.y, y_end) <= window.top;
}

std::vector<cellcheck::CellPoint> grid_cells_in(const cellcheck::Grid& grid, const Window& window) {
  const std::int64_t width = std::llabs(grid.cell_width);
  const std::int64_t height = std::llabs(grid.cell_height);
  std::vector<cellcheck::CellPoint> cells;
  // A cell's name is one of its corners: the names run from a cell before the window's edge on.
  const std::int64_t first_x = first_at_or_after(window.left - width, grid.centre_cell_x, width);
  const std::int64_t first_y =
      first_at_or_after(window.bottom - height, grid.centre_cell_y, height);
  for (std::int64_t y = first_y; y <= window.top; y += height) {
    for (std::int64_t x = first_x; x <= window.right; x += width) {
      if (!fits_int32(x) || !fits_int32(y)) continue;
      const cellcheck::CellPoint cell{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
      if (inside(grid, window, cell)) cells.push_back(cell);
    }
  }
  return cells;
}

std::optional<std::int64_t> grid_distance(const cellcheck::Grid& grid, cellcheck::CellPoint cell) {
  const std::int64_t width = std::llabs(grid.cell_width);
  const std::int64_t height = std::llabs(grid.cell_height);
  if (!on_line(cell.x, grid.centre_cell_x, width) || !on_line(cell.y, grid.centre_cell_y, height)) {
    return std::nullopt;
  }
  const std::int64_t x =
      bounded_axis_part(cell.x, grid.cell_width, grid.centre_x, grid.centre_cell_x);
  const std::int64_t y =
      bounded_axis_part(cell.y, grid.cell_height, grid.centre_y, grid.centre_cell_y);
  return x > kBeyondAnyRadius - y ? kBeyondAnyRadius : x + y;
}

MissingWalk::MissingWalk(const cellcheck::Grid& grid, std::int32_t radius)
    : grid_(grid), cells_(grid, radius), coming_(cells_.next()) {
  left_ = next_distance();
}

bool MissingWalk::next_distance() {
  unlisted_.clear();
  if (!coming_) return false;
  distance_ = coming_->distance;
  while (coming_ && coming_->distance == distance_) {
    unlisted_.insert({coming_->y, coming_->x});
    coming_ = cells_.next();
  }
  return true;
}

void MissingWalk::listed(cellcheck::CellPoint pair) {
  if (found_ || !left_) return;
  const std::optional<std::int64_t> distance = grid_distance(grid_, pair);
  if (!distance || *distance < distance_) return;
  // A pair farther out ends the present distance: complete, the walk goes on; else it misses.
  while (left_ && *distance > distance_ && unlisted_.empty()) left_ = next_distance();
  if (!left_) return;
  if (*distance > distance_) {
    found_ = true;
    return;
  }
  unlisted_.erase({pair.y, pair.x});
}

std::optional<cellcheck::CellPoint> MissingWalk::least_missing() {
  while (!found_ && left_ && unlisted_.empty()) left_ = next_distance();
  if (!left_ || unlisted_.empty()) return std::nullopt;
  found_ = true;
  const auto& [y, x] = *unlisted_.begin();
  return cellcheck::CellPoint{x, y};
}

}  // namespace explain
