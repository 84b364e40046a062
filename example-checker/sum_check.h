// A checker of another problem, built on the framework alone: the input file holds integers, the
// output must be one integer, their sum, and the answer file holds the jury's sum. Whichever
// protocol started the run, the check is the same.
#pragma once

namespace sum_check {

// Reads the three streams and ends the run through finish_check: Ok when the output's integer is
// the sum, WrongAnswer when it is another. The streams charge every fault of form to the right
// party, and a jury answer that is not the sum is the jury's fault.
[[noreturn]] void run_sum_check();

}  // namespace sum_check
