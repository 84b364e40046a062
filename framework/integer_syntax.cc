#include "framework/integer_syntax.h"

namespace checker {
namespace {

int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<std::int32_t> parse_integer(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
    negative = token.front() == '-';
    token.remove_prefix(1);
  }
  const bool hexadecimal = !token.empty() && token.front() == '$';
  if (hexadecimal) token.remove_prefix(1);
  if (token.empty()) return std::nullopt;

  // The magnitude grows in unsigned arithmetic, with the overflow guard before each step.
  std::uint32_t magnitude = 0;
  if (hexadecimal) {
    for (char c : token) {
      const int digit = hex_digit_value(c);
      if (digit < 0 || magnitude > 0x0FFFFFFFu) return std::nullopt;
      magnitude = (magnitude << 4) | static_cast<std::uint32_t>(digit);
    }
  } else {
    const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
    for (char c : token) {
      if (c < '0' || c > '9') return std::nullopt;
      const auto digit = static_cast<std::uint32_t>(c - '0');
      if (magnitude > (limit - digit) / 10) return std::nullopt;
      magnitude = magnitude * 10 + digit;
    }
  }
  // Negation and the conversion to signed are both well defined in unsigned arithmetic.
  return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

}  // namespace checker
