// The checker's own protocol: INPUT OUTPUT ANSWER [RESULT] on the command line, the report on the
// console in colour (unless a result file is named), in the result file (when one is) and through
// the exit code.
#pragma once

#include <span>
#include <string>

#include "framework/protocols/common/protocol.h"

namespace checker {

// The argument layout: three or four arguments (input, output, answer, an optional result file).
// A fourth argument names the result file; any other count is a usage error, whose report then
// goes to the console.
StartUp parse_result_file_arguments(std::span<const std::string> arguments);

// The protocol: the streams opened input, output, answer; the delivery deliver_report; a
// shortage that cannot be reported ends with exit code 4 and "Облом Недостаточно памяти".
extern const Protocol result_file_protocol;

}  // namespace checker
