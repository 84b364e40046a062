// The check's state: the problem read from the input and answer files and the walk through the
// contestant's list, as one record that lives for the whole run. The measure's functions without
// a grid are the check's own, over this record's grid.
#pragma once

#include <cstdint>

#include "cellcheck/cell_distance.h"
#include "cellcheck/equal_group.h"

namespace cellcheck {

struct CheckState {
  // cell_width, cell_height, centre_x, centre_y and the centre cell.
  Grid grid;
  std::int32_t radius = 0;
  std::int32_t expected_count = 0;
  // The distance of the last accepted pair.
  std::int32_t last_distance = 0;
  // The accepted pairs at last_distance; its size is the group's count.
  EqualGroup equal_group;
};

inline CheckState check_state;

inline void locate_centre_cell() { locate_centre_cell(check_state.grid); }

inline std::int32_t point_distance(std::int32_t x, std::int32_t y) {
  return point_distance(check_state.grid, x, y);
}

inline std::int32_t cell_distance(std::int32_t x, std::int32_t y) {
  return cell_distance(check_state.grid, x, y);
}

}  // namespace cellcheck
