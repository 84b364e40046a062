// Start-up of the problem-package output validator: its command line, the feedback directory and
// the three input streams, the output read from standard input.
#pragma once

namespace checker {

// Takes INPUT ANSWER FEEDBACK_DIR from the platform's arguments (any after them are the testing
// system's and are ignored) and records the feedback directory for deliver_judge_message; from
// then on running out of memory, also before, is a judge error "Недостаточно памяти". Then opens
// the streams: the output from standard input (named "stdin" in comments, blamed as an output
// file), the input file, then the answer file, so that an output that cannot be read is reported
// before the answer file is looked at. A standard input that is closed or cannot be read at all is
// the testing system's fault: a CheckerFailure, its reason on standard error too. Fewer than three
// arguments are a CheckerFailure with the usage text; with no feedback directory known, that judge
// error goes to standard error. Returns with the streams open or ends the run through
// finish_check.
void start_validation();

}  // namespace checker
