// The judgement of a contestant's cell list against the problem and the jury's cell count.
#pragma once

#include <cstdint>

#include "framework/text/cp866.h"

namespace cellcheck {

// The comments of the check's own verdicts, for readers that explain them.
namespace comments {
inline constexpr auto too_few = checker::cp866("Слишком мало точек");
inline constexpr auto out_of_order = checker::cp866("Нарушен порядок");
inline constexpr auto beyond_radius = checker::cp866("Расстояние больше $");  // then the radius
inline constexpr auto repeated = checker::cp866(" Точки повторились");
inline constexpr auto trailing = checker::cp866("лишние точки в файлах");
inline constexpr auto zero_cell_size = checker::cp866("Нулевой размер клетки");
inline constexpr auto off_grid = checker::cp866("Точка не в узле сетки");
inline constexpr auto odd_answer = checker::cp866("Нечётное число координат");
inline constexpr auto count_below_one = checker::cp866("Число клеток меньше 1");
inline constexpr auto too_many_in_answer = checker::cp866("Слишком много точек");
}  // namespace comments

// How the jury's answer file is read.
enum class AnswerForm : std::uint8_t {
  // Its first integer is the count, whatever follows and whatever its value: the checker's own
  // protocol, whose verdicts past contests depend on.
  FirstInteger,
  // One integer is the count; pairs (a correct list) give the count as their number. A malformed
  // token, an odd number of integers, an empty file and a count below 1 are the jury's faults.
  CountOrList,
};

// What the check asks beyond the rules of past contests: a problem package's validator asks more.
struct CheckRules {
  AnswerForm answer = AnswerForm::FirstInteger;
  // Every pair must be a corner of the grid, its x and y multiples of the cell's width and height:
  // judged after the radius and before the repeat, a WrongAnswer "Точка не в узле сетки". A pair
  // must also lie within the radius by its measure taken without wrap-around (beyond it, the
  // radius's own WrongAnswer), so that no corner far away passes for a near one.
  bool grid_corners = false;
};

// Reads the problem from the input stream and the cell count from the answer stream into
// check_state, then walks the output pair by pair: enough pairs, distances never decreasing, none
// beyond the radius, none repeated, nothing after the last. Ends the run through finish_check;
// never returns.
[[noreturn]] void run_cell_check();

// The same under `rules`. Under grid_corners every pair is read the general way.
[[noreturn]] void run_cell_check_with(const CheckRules& rules);

// The number of cells, read from the answer stream in `form`, as the check reads it (for a tool
// that reads an answer as a validator does). A fault of the file ends the run, as the jury's.
std::int32_t read_answer_count(AnswerForm form);

}  // namespace cellcheck
