// The integer syntax of a token: an optional sign, then decimal digits or "$" and hex digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace checker {

namespace integer_syntax_detail {

inline int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace integer_syntax_detail

// The value of the whole token, or nothing when it is not an integer. Decimal values must lie in
// -2147483648..2147483647; hexadecimal digits must fit in 32 bits, read as two's complement and
// negated with wrap-around after a minus sign ($FFFFFFFF is -1, -$10 is -16). Defined in the
// header so that it inlines into the reader: returned from a call, the optional goes through
// memory and stalls the caller, which made tokens of 255 bytes a quarter slower.
inline std::optional<std::int32_t> parse_integer(std::string_view token) {
  using integer_syntax_detail::hex_digit_value;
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
    // The limit is 2147483647, or 2147483648 after a minus sign: the guard compares with its
    // leading digits and its last digit, so no division is needed per digit.
    constexpr std::uint32_t kLimitTens = 214748364u;
    const std::uint32_t last_digit_limit = negative ? 8u : 7u;
    for (char c : token) {
      if (c < '0' || c > '9') return std::nullopt;
      const auto digit = static_cast<std::uint32_t>(c - '0');
      if (magnitude > kLimitTens || (magnitude == kLimitTens && digit > last_digit_limit)) {
        return std::nullopt;
      }
      magnitude = magnitude * 10 + digit;
    }
  }
  // Negation and the conversion to signed are both well defined in unsigned arithmetic.
  return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

}  // namespace checker
