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
  const std::span<const std::string> arguments = platform().arguments();
  // With a wrong argument count no result file is known: the report goes to the console.
  result_file_name = arguments.size() == 4 ? arguments[3] : std::string();
  // Where a report goes is known from here: so is where a shortage met so far is reported.
  reserve_memory_for_report();
  if (arguments.size() != 3 && arguments.size() != 4) {
    finish_check(Verdict::CheckerFailure,
                 cp866("Программа должна запускаться с параметрами: <INPUT-FILE> <OUTPUT-FILE> "
                       "<ANSWER-FILE> [<Result_File>]"));
  }
  input_stream.open(arguments[0], StreamRole::InputFile);
  output_stream.open(arguments[1], StreamRole::OutputFile);
  answer_stream.open(arguments[2], StreamRole::AnswerFile);
}

}  // namespace checker
