/*
 * Turns a verdict and its comment into console text, a result file and an exit code, then ends the
 * process. finish_check starts a pass of report, which picks the name and colour, writes the
 * result file if one is named, and exits. A pass that meets extra output, an unknown code or a
 * result file that cannot be written starts over through a nested call with the new verdict, and
 * that call does not return.
 */
#include "framework/verdict.h"

#include "framework/check_stream.h"
#include "framework/platform.h"

namespace checker {
namespace {

constexpr int kLightGrey = 7;
constexpr int kLightGreen = 10;
constexpr int kLightCyan = 11;
constexpr int kLightRed = 12;
constexpr int kYellow = 14;

constexpr auto kExtraOutputComment = cp866("Лишняя информация в выходном файле");
constexpr auto kPresentationErrorName = cp866("PE Неверный формат вывода");

void show_on_console(int colour, std::string_view text) {
  if (!result_file_name.empty()) return;
  platform().set_console_colour(colour);
  platform().write_console(text);
  platform().set_console_colour(kLightGrey);
}

// One pass of the report. `may_write_result_file` is false once the result file has failed, so
// the restarted report does not try it again.
[[noreturn]] void report(Verdict verdict, Text comment, bool may_write_result_file) {
  if (verdict == Verdict::Ok) {
    // Moves the shared output stream past trailing blanks, so at_end tells whether anything else
    // follows the accepted output.
    output_stream.skip(blank_set);
    if (!output_stream.at_end()) {
      report(Verdict::ExtraOutput, kExtraOutputComment, may_write_result_file);
    }
  }

  Text name;
  switch (verdict) {
    case Verdict::CheckerFailure:
      platform().sound_tone(100, 30);
      name = cp866("Облом");
      show_on_console(kLightRed, name.view());
      break;
    case Verdict::ExtraOutput:
      name = kPresentationErrorName;
      show_on_console(kLightCyan, name.view());
      // Changed before `code` is computed below, so extra output is reported as 3, not 5.
      verdict = Verdict::PresentationError;
      comment = kExtraOutputComment;
      break;
    case Verdict::PresentationError:
      name = kPresentationErrorName;
      show_on_console(kLightRed, name.view());
      break;
    case Verdict::Ok:
      name = cp866("ok");
      show_on_console(kLightGreen, name.view());
      break;
    case Verdict::PartiallyCorrect:
      name = cp866("PC Частично-верный ответ");
      show_on_console(kYellow, name.view());
      break;
    case Verdict::WrongAnswer:
      name = cp866("WA Неверный ответ");
      show_on_console(kLightRed, name.view());
      break;
    default:
      // Ends after one more pass, because CheckerFailure has a case of its own.
      report(Verdict::CheckerFailure, cp866("Неизвестный код ???"), may_write_result_file);
  }

  const int code = static_cast<int>(verdict);
  if (!result_file_name.empty() && may_write_result_file &&
      !platform().replace_file(result_file_name,
                               result_file_bytes(code, name.view(), comment.view()))) {
    report(Verdict::CheckerFailure, cp866("Невозможно создать файл результатов"), false);
  }

  show_on_console(kLightGrey, (Text(" ") + comment + Text(" ")).view());
  platform().write_console_line_end();

  // Exits with 4 even when a result file is named, and leaves the streams unclosed.
  if (verdict == Verdict::CheckerFailure) end_process(code);

  input_stream.close();
  output_stream.close();
  answer_stream.close();
  platform().set_console_colour(kLightGrey);
  // With a result file the verdict travels in the file, so WrongAnswer exits with 0; without one
  // it exits with 2.
  end_process(verdict == Verdict::Ok || !result_file_name.empty() ? 0 : code);
}

}  // namespace

std::string result_file_bytes(int verdict_code, std::string_view verdict_name,
                              std::string_view comment) {
  // Line ends are spelled out as CR LF, so the bytes do not depend on the platform's own
  // convention.
  std::string bytes = ".Quorvex Result Number = " + std::to_string(verdict_code) + "\r\n";
  bytes.append(".Result name (optional) = ").append(verdict_name).append("\r\n");
  bytes.append(".Check Comments = ").append(comment).append("\r\n");
  return bytes;
}

void finish_check(Verdict verdict, const Text& comment) { report(verdict, comment, true); }

}  // namespace checker
