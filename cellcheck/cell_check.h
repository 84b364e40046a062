// The judgement of a contestant's cell list against the problem and the jury's cell count.
#pragma once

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
}  // namespace comments

// Reads the problem from the input stream and the cell count from the answer stream into
// check_state, then walks the output pair by pair: enough pairs, distances never decreasing, none
// beyond the radius, none repeated, nothing after the last. Ends the run through finish_check;
// never returns.
[[noreturn]] void run_cell_check();

}  // namespace cellcheck
