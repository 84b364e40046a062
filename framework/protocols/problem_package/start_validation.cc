#include "framework/protocols/problem_package/start_validation.h"

#include <span>
#include <string>
#include <utility>

#include "framework/input/check_stream.h"
#include "framework/input/memory_reserve.h"
#include "framework/platform/platform.h"
#include "framework/protocols/problem_package/validator_delivery.h"
#include "framework/report/report.h"
#include "framework/report/verdict.h"

namespace checker {
namespace {

// The output on standard input is the testing system's to provide: a standard input that is
// closed, or that cannot be read at all (a directory, a file open only for writing), is its
// fault, a judge error, never the contestant's. The reason goes to standard error as well, which
// the testing system keeps beside a judge error. A machine that failed to open it is the machine's
// fault, reported by the stream's own rule.
void take_standard_input() {
  Platform::Opened opened = platform().open_standard_input();
  if (opened.file == nullptr && opened.failure != Platform::OpenFailure::Environment) {
    const Text reason = opened.failure == Platform::OpenFailure::Closed
                            ? Text(cp866("Стандартный ввод закрыт"))
                            : Text(cp866("Стандартный ввод не читается"));
    platform().write_standard_error(
        judge_message_bytes(decide_report(Verdict::CheckerFailure, reason)));
    finish_check(Verdict::CheckerFailure, reason);
  }
  output_stream.take_opened(std::move(opened), Text("stdin"), StreamRole::OutputFile);
}

}  // namespace

void start_validation() {
  // The protocol's own delivery, unless the program installed another.
  if (installed_delivery() == nullptr) install_delivery(deliver_judge_message);
  const std::span<const std::string> arguments = platform().arguments();
  if (arguments.size() >= 3) {
    feedback_directory = arguments[2];
  } else {
    feedback_directory.reset();
  }
  // Where a report goes is known from here: so is where a shortage met so far is reported.
  reserve_memory_for_report();
  if (arguments.size() < 3) {
    finish_check(Verdict::CheckerFailure,
                 cp866("Программа должна запускаться с параметрами: <INPUT-FILE> <ANSWER-FILE> "
                       "<FEEDBACK-DIR> < <OUTPUT-FILE>"));
  }
  // Standard input first: were it closed, a file opened before it could take its place (its
  // descriptor number), and the jury's input would be judged as the contestant's output.
  take_standard_input();
  input_stream.open(arguments[0], StreamRole::InputFile);
  answer_stream.open(arguments[1], StreamRole::AnswerFile);
}

}  // namespace checker
