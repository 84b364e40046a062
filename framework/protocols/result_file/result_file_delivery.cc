#include "framework/protocols/result_file/result_file_delivery.h"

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
#include "framework/text/palette.h"

namespace checker {
namespace {

// With a result file named, the console is left alone but for the line end.
void show_on_console(Console& console, int colour, std::string_view text) {
  if (result_file_named()) return;
  console.set_colour(colour);
  console.write(text);
  console.set_colour(palette::light_grey);
}

// Whether the console writes to the result file itself (standard error sent to it, `2> res.txt`,
// with no terminal): its line end, written from that descriptor's own start, would land on the
// verdict's first byte.
bool console_is_the_result_file() {
  if (!result_file_named()) return false;
  const std::optional<FileIdentity> console = platform().console_file();
  if (!console) return false;
  const std::optional<FileIdentity> result = platform().identify_file(*start_up().report_to);
  return result && may_be_one_file(*console, *result);
}

// Writes the result file; false when it cannot be created, written or closed, or when it would
// be one of the files the check reads, which is then left untouched. The streams are closed
// first, so that a run whose three files took its last descriptors still has one for its report.
bool write_result_file(const Report& report) {
  const std::vector<FileBeingRead> being_read = close_streams_for_report(start_up().files);
  return !write_in_place(*start_up().report_to,
                         result_file_bytes(result_file_code(report.verdict), style_of(report).name,
                                           report.comment.view()),
                         being_read);
}

// `may_write_result_file` is false once the result file has failed, so the fallback report does
// not try it again.
[[noreturn]] void deliver_result(const Report& report, bool may_write_result_file) {
  Console console(platform());
  const VerdictStyle& style = style_of(report);
  if (report.verdict == Verdict::CheckerFailure) platform().sound_tone(100, 30);
  show_on_console(console, style.colour, style.name);
  const bool named = result_file_named();
  if (named && may_write_result_file && !write_result_file(report)) {
    deliver_result(
        decide_report(Verdict::CheckerFailure, cp866("Невозможно создать файл результатов")),
        false);
  }
  show_on_console(console, palette::light_grey, (Text(" ") + report.comment + Text(" ")).view());
  if (!console_is_the_result_file()) console.line_end();
  // After a CheckerFailure the streams are left as they are (the run may have failed in them),
  // unless the result file needed their descriptors.
  const int exit_code = result_file_exit_code(report, named);
  if (report.verdict == Verdict::CheckerFailure) end_process(exit_code);
  input_stream.close();
  output_stream.close();
  answer_stream.close();
  console.set_colour(palette::light_grey);
  end_process(exit_code);
}

}  // namespace

int result_file_code(Verdict verdict) {
  return verdict == Verdict::ExtraOutput ? static_cast<int>(Verdict::PresentationError)
                                         : static_cast<int>(verdict);
}

int result_file_exit_code(const Report& report, bool result_file_named) {
  const int code = result_file_code(report.verdict);
  if (report.verdict == Verdict::CheckerFailure) return code;
  return report.verdict == Verdict::Ok || result_file_named ? 0 : code;
}

std::string result_file_bytes(int verdict_code, std::string_view verdict_name,
                              std::string_view comment) {
  std::string bytes = ".Quorvex Result Number = " + std::to_string(verdict_code) + "\r\n";
  bytes.append(".Result name (optional) = ").append(verdict_name).append("\r\n");
  bytes.append(".Check Comments = ").append(comment).append("\r\n");
  return bytes;
}

bool result_file_named() { return start_up().report_to && !start_up().report_to->empty(); }

void deliver_report(const Report& report) { deliver_result(report, true); }

}  // namespace checker
