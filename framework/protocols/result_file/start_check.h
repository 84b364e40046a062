// Start-up: the command line, the result file name and the three input streams.
#pragma once

namespace checker {

// Takes three or four arguments from the platform (input, output, answer, optional result file)
// and records the result file name; from then on running out of memory, also before, ends in the
// verdict "Недостаточно памяти". Then opens the streams in that order. A wrong argument count is a
// CheckerFailure with the usage text; otherwise it returns with the streams open or ends the run
// through finish_check.
void start_check();

}  // namespace checker
