#include "testing/report_bytes.h"

#include <string>

#include "framework/report/verdict.h"
#include "framework/text/cp866.h"
#include "testing/expected_verdicts.h"

namespace checker_test {
namespace {

const ExpectedVerdict& row_of(int code) { return expected(static_cast<checker::Verdict>(code)); }

}  // namespace

std::span<const unsigned char> bytes_of(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::string cp(std::string_view utf8) { return checker::utf8_to_cp866(utf8); }

const char* verdict_name_utf8(int code) { return row_of(code).name; }

std::string result_file_lines(int code, std::string_view name_cp866,
                              std::string_view comment_cp866) {
  std::string bytes = ".Quorvex Result Number = " + std::to_string(code) + "\r\n";
  bytes.append(".Result name (optional) = ").append(name_cp866).append("\r\n");
  bytes.append(".Check Comments = ").append(comment_cp866).append("\r\n");
  return bytes;
}

std::string result_file_cp(int code, std::string_view comment_cp866) {
  return result_file_lines(code, cp(verdict_name_utf8(code)), comment_cp866.substr(0, 255));
}

std::string result_file(int code, std::string_view comment_utf8) {
  return result_file_cp(code, cp(comment_utf8));
}

std::string judge_message(int code, std::string_view comment_utf8) {
  return std::string(verdict_name_utf8(code)) + "\n" +
         checker::cp866_to_utf8(cp(comment_utf8).substr(0, 255)) + "\n";
}

int validator_exit(int code) { return row_of(code).validator_exit; }

}  // namespace checker_test
