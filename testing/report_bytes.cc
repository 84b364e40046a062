#include "testing/report_bytes.h"

#include "framework/protocols/result_file/result_file_delivery.h"
#include "framework/text/cp866.h"

namespace checker_test {

std::span<const unsigned char> bytes_of(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::string cp(std::string_view utf8) { return checker::utf8_to_cp866(utf8); }

const char* verdict_name_utf8(int code) {
  static const char* const kNames[] = {"ok", "PC Частично-верный ответ", "WA Неверный ответ",
                                       "PE Неверный формат вывода", "Облом"};
  return kNames[code];
}

std::string result_file_cp(int code, std::string_view comment_cp866) {
  return checker::result_file_bytes(code, cp(verdict_name_utf8(code)),
                                    comment_cp866.substr(0, 255));
}

std::string result_file(int code, std::string_view comment_utf8) {
  return result_file_cp(code, cp(comment_utf8));
}

std::string judge_message(int code, std::string_view comment_utf8) {
  return std::string(verdict_name_utf8(code)) + "\n" +
         checker::cp866_to_utf8(cp(comment_utf8).substr(0, 255)) + "\n";
}

int validator_exit(int code) {
  static const int kExits[] = {42, 43, 43, 43, 1};
  return kExits[code];
}

}  // namespace checker_test
