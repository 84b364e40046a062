// Byte helpers for tests: a string's bytes as the scanners take them, code page 866 from readable
// UTF-8, and the result file and judge message that a report must give. The bytes are written out
// here, never made by the protocols' own code, and the verdicts' names come from the expected
// table (testing/expected_verdicts.h), so a wrong protocol shows as a failing test.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace checker_test {

// A report as a table expects it: the verdict number in the result file and the comment in UTF-8,
// with the file names the table's runs use.
struct Outcome {
  int code;
  std::string comment;
};

// One row of a table of whole checks: the three files and the report they must give.
struct CheckCase {
  const char* what;
  std::string input;
  std::string output;
  std::string answer;
  int code;             // the verdict number in the result file
  std::string comment;  // UTF-8, with the file names the table's runs use
  // Where a problem package's validator judges the same files otherwise: its rules for the jury's
  // answer are a package's, not those of past contests.
  std::optional<Outcome> as_package = std::nullopt;
};

// The bytes of `text`, as a block the scanners read (valid while `text` lives unchanged).
std::span<const unsigned char> bytes_of(const std::string& text);

// The code page 866 bytes of UTF-8 text.
std::string cp(std::string_view utf8);

// The verdict name (UTF-8) that goes with a result-file code, 0 to 4.
const char* verdict_name_utf8(int code);

// The three lines of a result file, each ended by CR LF, with the texts as given.
std::string result_file_lines(int code, std::string_view name_cp866,
                              std::string_view comment_cp866);

// The result file of a report with `code` and a comment already in code page 866 (cut to 255
// bytes, as the checker cuts every text).
std::string result_file_cp(int code, std::string_view comment_cp866);

// The same with the comment given in UTF-8.
std::string result_file(int code, std::string_view comment_utf8);

// judgemessage.txt of a problem-package validator's report: the verdict name (by its result-file
// code, 0 to 4) and a comment given in UTF-8 (cut as the checker cuts it), a line each.
std::string judge_message(int code, std::string_view comment_utf8);

// The validator's exit code for a result-file code: 42 accepted, 43 rejected, 1 a judge error.
int validator_exit(int code);

}  // namespace checker_test
