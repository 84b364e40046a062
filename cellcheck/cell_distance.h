// How far a grid cell lies from the centre point: the squared distance to its nearest point, in
// signed 32-bit arithmetic that wraps around. A pure measure over a grid: the check measures over
// its own grid, the jury's generator over one it builds.
#pragma once

#include <cstdint>

namespace cellcheck {

// The grid of cells and the centre point.
struct Grid {
  std::int32_t cell_width = 0;
  std::int32_t cell_height = 0;
  std::int32_t centre_x = 0;
  std::int32_t centre_y = 0;
  // Lower corner of the cell that holds the centre point; set by locate_centre_cell.
  std::int32_t centre_cell_x = 0;
  std::int32_t centre_cell_y = 0;
};

// A pair of coordinates: a cell's lower corner as the contestant wrote it.
struct CellPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const CellPoint&, const CellPoint&) = default;
};

// Sets the grid's centre cell from its centre and cell size: for positive sizes the largest
// multiple of the size not above the centre coordinate. The sizes must not be 0.
void locate_centre_cell(Grid& grid);

// A grid of the given cell size around the given centre, its centre cell located.
Grid make_grid(std::int32_t cell_width, std::int32_t cell_height, std::int32_t centre_x,
               std::int32_t centre_y);

// (x - centre_x)² + (y - centre_y)², wrapping.
std::int32_t point_distance(const Grid& grid, std::int32_t x, std::int32_t y);

std::int32_t min_long(std::int32_t a, std::int32_t b);

// Whether `point` is a corner of the grid: x a multiple of the cell's width and y of its height
// (of either sign). The sizes must not be 0.
bool is_grid_corner(const Grid& grid, CellPoint point);

// The distance measure of the cell whose lower corner is (x, y): the nearest corner, or the
// nearest edge in the centre's row or column, or 0 for the centre's own cell. Any pair is
// measured the same way, grid corner or not.
std::int32_t cell_distance(const Grid& grid, std::int32_t x, std::int32_t y);

// cell_distance without its wrap-around: the same nearest corner or edge, every step at 64 bits.
// Far from the centre the 32-bit measure wraps to a small value; this tells such a pair apart.
std::int64_t unwrapped_cell_distance(const Grid& grid, std::int32_t x, std::int32_t y);

}  // namespace cellcheck
