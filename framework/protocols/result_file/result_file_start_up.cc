#include <span>
#include <string>

#include "framework/protocols/result_file/result_file_delivery.h"
#include "framework/protocols/result_file/result_file_protocol.h"
#include "framework/text/cp866.h"

namespace checker {

StartUp parse_result_file_arguments(std::span<const std::string> arguments) {
  StartUp start_up;
  // With a wrong argument count no result file is known: the report goes to the console.
  if (arguments.size() != 3 && arguments.size() != 4) {
    start_up.usage_error = cp866(
        "Программа должна запускаться с параметрами: <INPUT-FILE> <OUTPUT-FILE> <ANSWER-FILE> "
        "[<Result_File>]");
    return start_up;
  }
  start_up.files = {arguments[0], arguments[1], arguments[2]};
  if (arguments.size() == 4) start_up.report_to = arguments[3];
  return start_up;
}

const Protocol result_file_protocol = {
    parse_result_file_arguments,
    open_named_streams,
    deliver_report,
    {4, "Облом Недостаточно памяти \n"},
    true,
};

}  // namespace checker
