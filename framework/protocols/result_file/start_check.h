// Start-up: the command line, the result file name and the three input streams.
#pragma once

namespace checker {

// Sets aside the memory a report needs (so that running out of memory later still ends in a
// verdict), then takes three or four arguments from the platform (input, output, answer, optional
// result file), records the result file name and opens the streams in that order. A wrong argument
// count is a CheckerFailure with the usage text; otherwise it returns with the streams open or
// ends the run through finish_check.
void start_check();

}  // namespace checker
