#include "cellcheck/cell_check.h"

#include "cellcheck/check_state.h"
#include "cellcheck/wrapping.h"
#include "format/number_text.h"
#include "framework/check_stream.h"
#include "framework/platform.h"
#include "framework/verdict.h"

namespace cellcheck {

using checker::answer_stream;
using checker::cp866;
using checker::finish_check;
using checker::input_stream;
using checker::output_stream;
using checker::Text;
using checker::Verdict;

void run_cell_check() {
  CheckState& state = check_state;
  Grid& grid = state.grid;
  grid.cell_width = input_stream.read_short();
  grid.cell_height = input_stream.read_short();
  state.radius = input_stream.read_short();
  grid.centre_x = input_stream.read_short();
  grid.centre_y = input_stream.read_short();
  // A zero cell size has no cells to measure; it is a fault of the jury's input.
  if (grid.cell_width == 0 || grid.cell_height == 0) {
    input_stream.fail(Verdict::CheckerFailure, comments::zero_cell_size);
  }
  locate_centre_cell();

  state.expected_count = answer_stream.read_long();
  const std::int32_t radius_bound = wrap_square(state.radius);

  // Repeats share a distance and, as distances never decrease, fall into the same group: earlier
  // groups need not be kept. Its hash is keyed anew in every run, so no output prepared in advance
  // can make its look-ups slow.
  state.equal_group.start(checker::platform().random_key());
  state.last_distance = 0;

  for (std::int32_t pair = 0; pair < state.expected_count; ++pair) {
    if (output_stream.seek_end()) finish_check(Verdict::WrongAnswer, comments::too_few);
    const std::int32_t x = output_stream.read_long();
    const std::int32_t y = output_stream.read_long();
    const std::int32_t d = cell_distance(x, y);
    if (d < state.last_distance) finish_check(Verdict::WrongAnswer, comments::out_of_order);
    if (d > radius_bound) {
      finish_check(Verdict::WrongAnswer, Text(comments::beyond_radius) +
                                             checker::format_decimal(state.radius, 5) + Text("$"));
    }
    if (d > state.last_distance) state.equal_group.clear();
    if (!state.equal_group.insert({x, y})) {
      finish_check(Verdict::WrongAnswer, comments::repeated);
    }
    state.last_distance = d;
  }

  if (!output_stream.seek_end()) finish_check(Verdict::WrongAnswer, comments::trailing);
  finish_check(Verdict::Ok, Text());
}

}  // namespace cellcheck
