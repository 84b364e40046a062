// Where the picture looks and which of its cells it marks: the window over the grid, the grid
// cells inside it, and the walk that finds the missing cell a short list is centred on. Each
// costs the cells drawn plus the pairs read, never the cells of the whole circle.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cellcheck/cell_distance.h"
#include "tools/cellgen/cell_generator.h"

namespace explain {

// The window's side in cells where the circle does not fit in it.
inline constexpr std::int64_t kWindowCells = 21;

// A window of the plane, cell boundaries included: from (left, bottom) to (right, top).
struct Window {
  std::int64_t left = 0;
  std::int64_t bottom = 0;
  std::int64_t right = 0;
  std::int64_t top = 0;
  std::int64_t columns = 0;  // its size in cells
  std::int64_t rows = 0;
  bool whole = false;  // it holds the whole circle of the radius
};

// The whole circle where it fits in kWindowCells × kWindowCells cells; else that many around
// `focus`, or around the centre cell without one.
Window window_around(const cellcheck::Grid& grid, std::int32_t radius,
                     std::optional<cellcheck::CellPoint> focus);

// Whether the cell named by the pair (its lower corner, whatever the sizes' signs) lies wholly in
// the window.
bool inside(const cellcheck::Grid& grid, const Window& window, cellcheck::CellPoint cell);

// The grid's cells that lie wholly in the window, by name, row by row from the lowest.
std::vector<cellcheck::CellPoint> grid_cells_in(const cellcheck::Grid& grid, const Window& window);

// The exact measure (no wrap-around) of the grid cell the pair names, or nothing for a pair that
// is no corner of the grid. A cell too far out for 64 bits measures more than any radius's square.
std::optional<std::int64_t> grid_distance(const cellcheck::Grid& grid, cellcheck::CellPoint cell);

// The cells within the radius, walked in distance order against the pairs the output listed, in
// its order, up to the first distance where a cell is not listed: the least missing cell is the
// one of least distance, then lower y, then lower x. The walk visits the listed cells and one
// distance's cells more, and keeps one distance's cells.
class MissingWalk final {
 public:
  MissingWalk(const cellcheck::Grid& grid, std::int32_t radius);

  // The next pair of the output (pairs that name no cell within the radius count for nothing).
  void listed(cellcheck::CellPoint pair);

  // Whether the pairs so far already passed a cell by: the least missing cell is then known,
  // whatever pairs follow.
  bool passed_a_missing_cell() const { return found_; }

  // After the last pair: the least missing cell, or nothing when every cell within the radius
  // was listed.
  std::optional<cellcheck::CellPoint> least_missing();

 private:
  // Takes the cells of the next distance; false when none is left.
  bool next_distance();

  cellcheck::Grid grid_;
  cellgen::CellStream cells_;
  std::optional<cellgen::MeasuredCell> coming_;
  std::int64_t distance_ = 0;
  // The cells of the present distance not listed yet, ordered by (y, x).
  std::set<std::pair<std::int32_t, std::int32_t>> unlisted_;
  bool found_ = false;  // the present distance is known to miss a cell
  bool left_ = true;    // a distance is being walked
};

}  // namespace explain
