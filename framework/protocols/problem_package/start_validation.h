// Start-up of the problem-package output validator: its command line, the feedback directory and
// the three input streams, the output read from standard input.
#pragma once

namespace checker {

// Sets aside the memory a report needs, then takes INPUT ANSWER FEEDBACK_DIR from the platform's
// arguments (any after them are the testing system's and are ignored), records the feedback
// directory for deliver_judge_message and opens the streams: the output from standard input
// (named "stdin" in comments, blamed as an output file), the input file, then the answer file, so
// that an output that cannot be read is reported before the answer file is looked at. Fewer than
// three arguments are a CheckerFailure with the usage text; with no feedback directory known, that
// judge error goes to standard error. Returns with the streams open or ends the run through
// finish_check.
void start_validation();

}  // namespace checker
