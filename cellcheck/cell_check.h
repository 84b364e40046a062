// The judgement of a contestant's cell list against the problem and the jury's cell count.
#pragma once

namespace cellcheck {

// Reads the problem from the input stream and the cell count from the answer stream into
// check_state, then walks the output pair by pair: enough pairs, distances never decreasing, none
// beyond the radius, none repeated, nothing after the last. Ends the run through finish_check;
// never returns.
[[noreturn]] void run_cell_check();

}  // namespace cellcheck
