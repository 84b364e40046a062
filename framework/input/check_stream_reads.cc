// The reads a check of another problem needs beyond the 32-bit integers: 64-bit integers, reals
// and lines. A translation unit of their own, so that a program that never calls them links none
// of their code (the real conversion brings much of the C++ runtime's number parsing with it) and
// the other reads keep their layout.
#include <cstdint>
#include <optional>
#include <string_view>

#include "framework/input/check_stream.h"
#include "framework/text/integer_syntax.h"
#include "framework/text/real_syntax.h"

namespace checker {

void CheckStream::fail_instead_of(std::string_view token, const Text& expected) const {
  fail(Verdict::PresentationError, Text(cp866("PE Вместо \"")) + Text::verbatim(token) +
                                       Text(cp866("\" ожидалось ")) + expected);
}

std::int64_t CheckStream::read_int64() {
  TokenSpill spill;
  const std::string_view token = next_token(blank_set, blank_set, spill);
  const std::optional<std::int64_t> value = parse_integer<std::int64_t>(token);
  if (!value) fail_instead_of(token, cp866("64-битное целое"));
  return *value;
}

double CheckStream::read_real() {
  TokenSpill spill;
  const std::string_view token = next_token(blank_set, blank_set, spill);
  const std::optional<double> value = parse_real(token);
  if (!value) fail_instead_of(token, cp866("вещественное"));
  return *value;
}

Text CheckStream::read_line() {
  if (at_end()) fail(Verdict::PresentationError, cp866("PE Неожиданный конец файла"));
  Text line;
  const auto take = [&](unsigned char byte) {
    if (line.full())
      fail(Verdict::PresentationError, cp866("PE Слишком длинная строка во входном файле"));
    line.push_back(byte);
  };
  // A byte at a time through advance: lines are few, and it crosses blocks and stops at a byte 26
  // by itself. A byte 13 waits for the next byte to tell whether it ends the line; a line too long
  // leaves the stream at its 256th byte, or past it when that byte is such a 13.
  while (current_ != end_marker && current_ != '\n') {
    if (current_ == '\r') {
      advance();
      if (current_ == '\n') break;
      take('\r');
      continue;
    }
    take(current_);
    advance();
  }
  if (current_ == '\n') advance();
  return line;
}

}  // namespace checker
