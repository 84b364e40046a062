// The checker's own protocol's delivery: a decided report to the console (unless a result file is
// named), to the result file (when one is named) and through the exit code.
#pragma once

#include <string>
#include <string_view>

#include "framework/report/report.h"
#include "framework/report/verdict.h"

namespace checker {

// The number a result file and the exit code give `verdict`: its own code, but 3 for ExtraOutput,
// which is reported as a presentation error.
int result_file_code(Verdict verdict);

// The protocol's exit code for `report`: 4 for a CheckerFailure, else 0 when the verdict is Ok or
// a result file is named, else the verdict's result-file code.
int result_file_exit_code(const Report& report, bool result_file_named);

// The three lines of a result file, each ended by CR LF.
std::string result_file_bytes(int verdict_code, std::string_view verdict_name,
                              std::string_view comment);

// Whether the run's start-up named a result file (a fourth argument that is not empty).
bool result_file_named();

// Delivers `report` and ends the process: the tone for a CheckerFailure, the name in its colour
// and the comment on the console, the result file that start-up named (with the streams closed
// before it is opened), then the streams closed (not after a CheckerFailure) and the exit code.
// When the result file cannot be written, the run is reported instead as a CheckerFailure
// "Невозможно создать файл результатов", without trying the file again.
[[noreturn]] void deliver_report(const Report& report);

}  // namespace checker
