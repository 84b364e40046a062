#include "framework/protocols/common/run_start.h"

#include "framework/input/check_stream.h"
#include "framework/input/finish_check.h"
#include "framework/input/memory_reserve.h"
#include "framework/input/new_run.h"
#include "framework/platform/platform.h"
#include "framework/report/verdict.h"
#include "framework/text/cp866.h"

namespace checker {
namespace {

StartUp parsed;
const RunStateReset reset_start_up([] { parsed = StartUp{}; });

}  // namespace

const StartUp& start_up() { return parsed; }

void start_run(const Protocol& protocol) {
  install_delivery(protocol.deliver);
  if (protocol.uses_console) platform().prepare_console();
  parsed = protocol.parse(platform().arguments());
  // Where a report goes is known from here: so is where a shortage met so far is reported.
  reserve_memory_for_report();
  if (parsed.usage_error) finish_check(Verdict::CheckerFailure, *parsed.usage_error);
  protocol.open_streams(parsed);
}

void run_check(const Protocol& protocol, Check check) {
  start_run(protocol);
  check();
  finish_check(Verdict::CheckerFailure, cp866("Проверка закончилась без вердикта"));
}

void open_named_streams(const StartUp& start_up) {
  input_stream.open(start_up.files.input, StreamRole::InputFile);
  output_stream.open(start_up.files.output, StreamRole::OutputFile);
  answer_stream.open(start_up.files.answer, StreamRole::AnswerFile);
}

}  // namespace checker
