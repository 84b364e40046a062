#include "framework/protocols/result_file/start_check.h"

#include <span>
#include <string>

#include "framework/input/check_stream.h"
#include "framework/input/memory_reserve.h"
#include "framework/platform/platform.h"
#include "framework/protocols/result_file/result_file_delivery.h"
#include "framework/report/report.h"
#include "framework/report/verdict.h"

namespace checker {

void start_check() {
  // The protocol's own delivery, unless the program installed another (a tool that explains the
  // verdict reports it its own way).
  if (installed_delivery() == nullptr) install_delivery(deliver_report);
  reserve_memory_for_report();
  const std::span<const std::string> arguments = platform().arguments();
  if (arguments.size() != 3 && arguments.size() != 4) {
    result_file_name.clear();  // no result file is known yet: the report goes to the console
    finish_check(Verdict::CheckerFailure,
                 cp866("Программа должна запускаться с параметрами: <INPUT-FILE> <OUTPUT-FILE> "
                       "<ANSWER-FILE> [<Result_File>]"));
  }
  result_file_name = arguments.size() == 4 ? arguments[3] : std::string();
  input_stream.open(arguments[0], StreamRole::InputFile);
  output_stream.open(arguments[1], StreamRole::OutputFile);
  answer_stream.open(arguments[2], StreamRole::AnswerFile);
}

}  // namespace checker
