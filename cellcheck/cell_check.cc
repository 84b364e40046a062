#include "cellcheck/cell_check.h"

#include "cellcheck/cell_distance.h"
#include "cellcheck/equal_group.h"
#include "cellcheck/wrapping.h"
#include "format/number_text.h"
#include "framework/check_stream.h"
#include "framework/verdict.h"

namespace checker {

void run_cell_check() {
  cell_width = input_stream.read_short();
  cell_height = input_stream.read_short();
  radius = input_stream.read_short();
  centre_x = input_stream.read_short();
  centre_y = input_stream.read_short();
  // A zero cell size has no cells to measure; it is a fault of the jury's input.
  if (cell_width == 0 || cell_height == 0) {
    input_stream.fail(Verdict::CheckerFailure, cp866("Нулевой размер клетки"));
  }
  locate_centre_cell();

  expected_count = answer_stream.read_long();
  const std::int32_t radius_bound = wrap_square(radius);

  // The pairs at last_distance. Repeats share a distance and, as distances never decrease, fall
  // into the same group; earlier groups need not be kept.
  static EqualGroup equal_group;
  equal_group.clear();
  last_distance = 0;

  for (std::int32_t pair = 0; pair < expected_count; ++pair) {
    if (output_stream.seek_end()) finish_check(Verdict::WrongAnswer, cp866("Слишком мало точек"));
    const std::int32_t x = output_stream.read_long();
    const std::int32_t y = output_stream.read_long();
    const std::int32_t d = cell_distance(x, y);
    if (d < last_distance) finish_check(Verdict::WrongAnswer, cp866("Нарушен порядок"));
    if (d > radius_bound) {
      finish_check(Verdict::WrongAnswer,
                   Text(cp866("Расстояние больше $")) + format_decimal(radius, 5) + Text("$"));
    }
    if (d > last_distance) equal_group.clear();
    if (!equal_group.insert({x, y})) {
      finish_check(Verdict::WrongAnswer, cp866(" Точки повторились"));
    }
    last_distance = d;
  }

  if (!output_stream.seek_end()) finish_check(Verdict::WrongAnswer, cp866("лишние точки в файлах"));
  finish_check(Verdict::Ok, Text());
}

}  // namespace checker
