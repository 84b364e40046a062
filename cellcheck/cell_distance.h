// How far a grid cell lies from the centre point: the squared distance to its nearest point, in
// signed 32-bit arithmetic that wraps around.
#pragma once

#include <cstdint>

namespace checker {

// The grid and the centre, set once from the input file.
inline std::int32_t cell_width = 0;
inline std::int32_t cell_height = 0;
inline std::int32_t centre_x = 0;
inline std::int32_t centre_y = 0;
// Lower corner of the cell that holds the centre point; set by locate_centre_cell().
inline std::int32_t centre_cell_x = 0;
inline std::int32_t centre_cell_y = 0;

// A pair of coordinates: a cell's lower corner as the contestant wrote it.
struct CellPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const CellPoint&, const CellPoint&) = default;
};

// Sets centre_cell_x and centre_cell_y from the centre and the cell size: for positive sizes the
// largest multiple of the size not above the centre coordinate. The sizes must not be 0.
void locate_centre_cell();

// (x - centre_x)² + (y - centre_y)², wrapping.
std::int32_t point_distance(std::int32_t x, std::int32_t y);

std::int32_t min_long(std::int32_t a, std::int32_t b);

// The distance measure of the cell whose lower corner is (x, y): the nearest corner, or the
// nearest edge in the centre's row or column, or 0 for the centre's own cell. Any pair is
// measured the same way, grid corner or not.
std::int32_t cell_distance(std::int32_t x, std::int32_t y);

}  // namespace checker
