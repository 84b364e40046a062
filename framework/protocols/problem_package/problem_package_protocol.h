// The output-validator protocol of the open problem-package format: INPUT ANSWER FEEDBACK_DIR on
// the command line (any arguments after them are the problem's validator flags, kept for the
// program, which may ignore them or read them with read_validator_flags), the
// contestant's output on standard input, the report in FEEDBACK_DIR/judgemessage.txt and through
// the exit code.
#pragma once

#include <span>
#include <string>

#include "framework/protocols/common/protocol.h"

namespace checker {

// The argument layout: INPUT ANSWER FEEDBACK_DIR [flags...], the flags kept in StartUp::flags.
// Fewer than three arguments are a usage error, reported on standard error as no feedback folder
// is known.
StartUp parse_problem_package_arguments(std::span<const std::string> arguments);

// Opens the streams: the output from standard input (named "stdin" in comments, blamed as an
// output file), the input file, then the answer file, so that an output that cannot be read is
// reported before the answer file is looked at. A standard input that is closed or cannot be read
// at all is the testing system's fault: a CheckerFailure, its reason on standard error too.
void open_problem_package_streams(const StartUp& start_up);

// The protocol: the streams as above; the delivery deliver_judge_message; a shortage that cannot
// be reported is a judge error, exit 1, with "Облом" and "Недостаточно памяти" on standard error.
extern const Protocol problem_package_protocol;

}  // namespace checker
