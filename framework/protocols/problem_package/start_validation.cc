#include "framework/protocols/problem_package/start_validation.h"

#include <span>
#include <string>

#include "framework/input/check_stream.h"
#include "framework/input/memory_reserve.h"
#include "framework/platform/platform.h"
#include "framework/protocols/problem_package/validator_delivery.h"
#include "framework/report/report.h"
#include "framework/report/verdict.h"

namespace checker {

void start_validation() {
  // The protocol's own delivery, unless the program installed another.
  if (installed_delivery() == nullptr) install_delivery(deliver_judge_message);
  reserve_memory_for_report();
  const std::span<const std::string> arguments = platform().arguments();
  if (arguments.size() < 3) {
    feedback_directory.reset();
    finish_check(Verdict::CheckerFailure,
                 cp866("Программа должна запускаться с параметрами: <INPUT-FILE> <ANSWER-FILE> "
                       "<FEEDBACK-DIR> < <OUTPUT-FILE>"));
  }
  feedback_directory = arguments[2];
  // Standard input first: were it closed, a file opened before it could take its place (its
  // descriptor number), and the jury's input would be judged as the contestant's output.
  output_stream.open_standard_input(Text("stdin"), StreamRole::OutputFile);
  input_stream.open(arguments[0], StreamRole::InputFile);
  answer_stream.open(arguments[1], StreamRole::AnswerFile);
}

}  // namespace checker
