// The checker's own protocol: a decided report delivered to the console (unless a result file is
// named), to the result file (when one is named) and through the exit code.
#pragma once

#include <string>
#include <string_view>

#include "framework/report/report.h"

namespace checker {

// The fourth command-line argument, or empty when no result file was named (result_file_name.cc).
extern std::string result_file_name;

// The protocol's exit code for `report`: 4 for a CheckerFailure, else 0 when the verdict is Ok or
// a result file is named, else the verdict's code.
int result_file_exit_code(const Report& report, bool result_file_named);

// The three lines of a result file, each ended by CR LF.
std::string result_file_bytes(int verdict_code, std::string_view verdict_name,
                              std::string_view comment);

// Delivers `report` and ends the process: the tone for a CheckerFailure, the name in its colour
// and the comment on the console, the result file named by result_file_name (with the streams
// closed before it is opened), then the streams closed (not after a CheckerFailure) and the exit
// code. When the result file cannot be written,
// the result-file failure report is delivered instead, without trying the file again.
[[noreturn]] void deliver_report(const Report& report);

}  // namespace checker
