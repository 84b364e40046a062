// The check's state: the problem read from the input and answer files and the walk through the
// contestant's list, as one record that lives for the whole run. The measure's functions without
// a grid are the check's own, over this record's grid.
#pragma once

#include <cstdint>

#include "cellcheck/cell_distance.h"
#include "cellcheck/equal_group.h"

namespace cellcheck {

// What the check found wrong, as it reports it.
enum class CheckFaultKind : std::uint8_t {
  None,          // no fault found: the list was accepted, or the run ended elsewhere
  TooFew,        // the output ended where a pair should begin
  OutOfOrder,    // a pair nearer than the one before it
  BeyondRadius,  // a pair beyond the radius
  Repeated,      // a pair listed before at the same distance
  OffGrid,       // a pair that is no corner of the grid, where the rules ask for corners
  Trailing,      // more after the last pair
};

// The check's fault as a value, written once, when the check reports it, beside the comment: a
// reader of the verdict (the explain tool) takes its facts from here rather than from words. A
// fault a stream reports (a token that is no integer, a fault of a jury's file) leaves it None.
struct CheckFault {
  CheckFaultKind kind = CheckFaultKind::None;
  // The pairs accepted before it: the offending pair, the first one missing or the first one too
  // many is the next; on an accepted list, all of them.
  std::int64_t accepted = 0;
  // The offending pair and its distance (OutOfOrder, BeyondRadius, OffGrid, Repeated).
  CellPoint cell;
  std::int32_t distance = 0;
  // The output's byte offset where the check stood: just past the offending pair's y, at the end
  // of the data (TooFew), at the first byte after the last pair (Trailing, and an accepted list).
  std::uint64_t stopped_at = 0;
  friend bool operator==(const CheckFault&, const CheckFault&) = default;
};

struct CheckState {
  // cell_width, cell_height, centre_x, centre_y and the centre cell.
  Grid grid;
  std::int32_t radius = 0;
  std::int32_t expected_count = 0;
  // Whether every pair must be a corner of the grid (CheckRules::grid_corners).
  bool grid_corners = false;
  // The distance of the last accepted pair.
  std::int32_t last_distance = 0;
  // The accepted pairs at last_distance; its size is the group's count.
  EqualGroup equal_group;
  // Set as the check reports.
  CheckFault fault;
};

// The check's record of the run; a new run (start_new_run) starts it afresh (check_state.cc).
extern CheckState check_state;

inline void locate_centre_cell() { locate_centre_cell(check_state.grid); }

inline std::int32_t point_distance(std::int32_t x, std::int32_t y) {
  return point_distance(check_state.grid, x, y);
}

inline std::int32_t cell_distance(std::int32_t x, std::int32_t y) {
  return cell_distance(check_state.grid, x, y);
}

}  // namespace cellcheck
