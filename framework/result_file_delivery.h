// The checker's own protocol: a decided report delivered to the console (unless a result file is
// named), to the result file (when one is named) and through the exit code.
#pragma once

#include <string>
#include <string_view>

#include "framework/report.h"

namespace checker {

// The three lines of a result file, each ended by CR LF.
std::string result_file_bytes(int verdict_code, std::string_view verdict_name,
                              std::string_view comment);

// Delivers `report` and ends the process: the tone for a CheckerFailure, the name in its colour
// and the comment on the console, the result file named by result_file_name, then the streams
// closed (not after a CheckerFailure) and the exit code. When the result file cannot be written,
// the result-file failure report is delivered instead, without trying the file again.
[[noreturn]] void deliver_report(const Report& report);

}  // namespace checker
