#include "framework/protocols/problem_package/validator_delivery.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "framework/input/check_stream.h"
#include "framework/output/write_in_place.h"
#include "framework/platform/platform.h"
#include "framework/protocols/common/files_being_read.h"
#include "framework/protocols/common/run_start.h"
#include "framework/report/console.h"
#include "framework/text/cp866.h"
#include "framework/text/text.h"
#include "framework/text/utf8.h"

namespace checker {
namespace {

// Standard error, not the console: a testing system runs its validator with no terminal and
// keeps what the validator writes there beside the judge error.
void write_to_standard_error(std::string_view bytes) { platform().write_standard_error(bytes); }

// False when the message cannot be written, or when `path` would be the input file, the answer
// file or the file on standard input, which is then left untouched.
bool write_judge_message(const std::string& path, std::string_view bytes) {
  if (path.empty()) return false;
  // The streams' descriptors go back first, so that a run that failed for want of one still has
  // one for its message.
  return !write_in_place(path, bytes, close_streams_for_report(start_up().files));
}

// The report that replaces any other when the judge message cannot be written, naming the file it
// could not write.
Report judge_message_failure_report(const std::string& path) {
  return decide_report(Verdict::CheckerFailure, Text(cp866("Невозможно создать файл результатов")) +
                                                    Text(" (") + Text::verbatim(path) + Text(")"));
}

// A text in UTF-8, control bytes shown as ^X: its code page 866 converted, and each run marked
// verbatim as it is where it is showable UTF-8, else converted as code page 866 like the rest.
std::string utf8_of(const Text& text) {
  const std::string_view bytes = text.view();
  std::string utf8;
  std::size_t at = 0;
  for (const Text::Run& run : text.verbatim_runs()) {
    utf8 += cp866_to_utf8(visible_text(bytes.substr(at, run.begin - at)));
    const std::string_view kept = bytes.substr(run.begin, run.end - run.begin);
    utf8 += is_showable_utf8(kept) ? visible_text(kept) : cp866_to_utf8(visible_text(kept));
    at = run.end;
  }
  return utf8 + cp866_to_utf8(visible_text(bytes.substr(at)));
}

}  // namespace

int validator_exit_code(Verdict verdict) {
  switch (verdict) {
    case Verdict::Ok:
      return validator_exit::accepted;
    case Verdict::PartiallyCorrect:
    case Verdict::WrongAnswer:
    case Verdict::PresentationError:
    case Verdict::ExtraOutput:
      return validator_exit::rejected;
    case Verdict::CheckerFailure:
      break;
  }
  return validator_exit::judge_error;
}

std::string judge_message_path(std::string_view directory) {
  if (directory.empty()) return {};
  std::string path(directory);
  if (!path.ends_with('/')) path.push_back('/');
  return path + "judgemessage.txt";
}

std::string judge_message_bytes(const Report& report) {
  return cp866_to_utf8(visible_text(style_of(report).name)) + "\n" + utf8_of(report.comment) + "\n";
}

void deliver_judge_message(const Report& report) {
  const std::optional<std::string>& feedback_directory = start_up().report_to;
  if (!feedback_directory) {
    // Start-up did not get as far as the feedback directory (too few arguments).
    write_to_standard_error(judge_message_bytes(report));
    end_process(validator_exit::judge_error);
  }
  const std::string path = judge_message_path(*feedback_directory);
  if (!write_judge_message(path, judge_message_bytes(report))) {
    write_to_standard_error(judge_message_bytes(judge_message_failure_report(path)));
    end_process(validator_exit::judge_error);
  }
  end_process(validator_exit_code(report.verdict));
}

}  // namespace checker
