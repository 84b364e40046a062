#include "framework/protocols/result_file/result_file_delivery.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "framework/input/check_stream.h"
#include "framework/platform/platform.h"
#include "framework/protocols/common/files_being_read.h"
#include "framework/report/console.h"

namespace checker {
namespace {

// With a result file named, the console is left alone but for the line end.
void show_on_console(Console& console, int colour, std::string_view text) {
  if (!result_file_name.empty()) return;
  console.set_colour(colour);
  console.write(text);
  console.set_colour(palette::light_grey);
}

// Writes the result file; false when it cannot be created, written or closed, or when it would
// be one of the files the check reads, which is then left untouched: by identity for every one
// that exists, open or not yet opened, and by name for an input or answer file that does not
// exist (which the write would create). A missing output file has been reported before.
bool write_result_file(const Report& report) {
  const std::span<const std::string> files =
      platform().arguments().first(std::min<std::size_t>(platform().arguments().size(), 3));
  std::vector<std::string> jury_files;
  for (std::size_t role : {0u, 2u}) {
    if (role < files.size()) jury_files.push_back(files[role]);
  }
  if (same_path_as_any(result_file_name, jury_files)) return false;
  return platform().replace_file(result_file_name,
                                 result_file_bytes(static_cast<int>(report.verdict),
                                                   report.name.view(), report.comment.view()),
                                 identities_being_read(files));
}

// `may_write_result_file` is false once the result file has failed, so the fallback report does
// not try it again.
[[noreturn]] void deliver_result(const Report& report, bool may_write_result_file) {
  Console console(platform());
  if (report.verdict == Verdict::CheckerFailure) platform().sound_tone(100, 30);
  show_on_console(console, report.name_colour, report.name.view());

  const bool named = !result_file_name.empty();
  if (named && may_write_result_file && !write_result_file(report)) {
    deliver_result(report_file_failure_report(), false);
  }

  show_on_console(console, palette::light_grey, (Text(" ") + report.comment + Text(" ")).view());
  console.line_end();

  // After a CheckerFailure the streams are left as they are: the run may have failed in them.
  const int exit_code = result_file_exit_code(report, named);
  if (report.verdict == Verdict::CheckerFailure) end_process(exit_code);

  input_stream.close();
  output_stream.close();
  answer_stream.close();
  console.set_colour(palette::light_grey);
  end_process(exit_code);
}

}  // namespace

int result_file_exit_code(const Report& report, bool result_file_named) {
  const int code = static_cast<int>(report.verdict);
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

void deliver_report(const Report& report) { deliver_result(report, true); }

}  // namespace checker
