#include <span>
#include <string>
#include <utility>

#include "framework/input/check_stream.h"
#include "framework/input/finish_check.h"
#include "framework/platform/platform.h"
#include "framework/protocols/problem_package/problem_package_protocol.h"
#include "framework/protocols/problem_package/validator_delivery.h"
#include "framework/report/verdict.h"
#include "framework/text/cp866.h"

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

StartUp parse_problem_package_arguments(std::span<const std::string> arguments) {
  StartUp start_up;
  if (arguments.size() < 3) {
    start_up.usage_error = cp866(
        "Программа должна запускаться с параметрами: <INPUT-FILE> <ANSWER-FILE> "
        "<FEEDBACK-DIR> < <OUTPUT-FILE>");
    return start_up;
  }
  start_up.files = {arguments[0], std::string(), arguments[1]};
  start_up.report_to = arguments[2];
  start_up.flags.assign(arguments.begin() + 3, arguments.end());
  return start_up;
}

void open_problem_package_streams(const StartUp& start_up) {
  // Standard input first: were it closed, a file opened before it could take its place (its
  // descriptor number), and the jury's input would be judged as the contestant's output.
  take_standard_input();
  input_stream.open(start_up.files.input, StreamRole::InputFile);
  answer_stream.open(start_up.files.answer, StreamRole::AnswerFile);
}

const Protocol problem_package_protocol = {
    parse_problem_package_arguments,
    open_problem_package_streams,
    deliver_judge_message,
    {validator_exit::judge_error, "Облом\nНедостаточно памяти\n"},
    false,
};

}  // namespace checker
