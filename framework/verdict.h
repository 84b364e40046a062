// Verdicts and the one routine that reports a verdict and ends the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/text.h"

namespace checker {

enum class Verdict : std::uint8_t {
  Ok = 0,
  PartiallyCorrect = 1,
  WrongAnswer = 2,
  PresentationError = 3,
  CheckerFailure = 4,
  ExtraOutput = 5,  // accepted output followed by more data; reported as PresentationError
};

// The fourth command-line argument, or empty when no result file was named.
inline std::string result_file_name;

// The three lines of a result file, each ended by CR LF.
std::string result_file_bytes(int verdict_code, std::string_view verdict_name,
                              std::string_view comment);

// Reports `verdict` with `comment` on the console (unless a result file is named), in the
// result file (when one is named) and through the exit code, and ends the process. An accepted
// output with anything but blanks after its last token is reported as ExtraOutput; a code
// outside the table, or a result file that cannot be written, as CheckerFailure.
[[noreturn]] void finish_check(Verdict verdict, const Text& comment);

}  // namespace checker
