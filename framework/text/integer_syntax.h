// The integer syntax of a token: an optional sign, then decimal digits or "$" and hex digits.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace checker {

// The value of the whole token as an `Int` (std::int32_t, the default, or std::int64_t), or
// nothing when it is not an integer of that width. Decimal values must lie in the type's range
// (-2147483648..2147483647 at 32 bits); hexadecimal digits must fit in its bits (8 significant
// digits at 32 bits, 16 at 64), read as two's complement and negated with wrap-around after a
// minus sign ($FFFFFFFF is -1 at 32 bits, -$10 is -16, $8000000000000000 the most negative 64-bit
// value). Defined in the header so that it inlines into the reader: returned from a call, the
// optional goes through memory and stalls the caller, which made tokens of 255 bytes a quarter
// slower. One template for both widths, with every limit a constant of the width, so the 32-bit
// instance is the very code a body written for 32 bits alone gives.
template <typename Int = std::int32_t>
inline std::optional<Int> parse_integer(std::string_view token);

// Implementation details follow.

namespace integer_syntax_detail {

inline int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace integer_syntax_detail

template <typename Int>
inline std::optional<Int> parse_integer(std::string_view token) {
  static_assert(std::is_same_v<Int, std::int32_t> || std::is_same_v<Int, std::int64_t>);
  using integer_syntax_detail::hex_digit_value;
  using Unsigned = std::make_unsigned_t<Int>;
  bool negative = false;
  if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
    negative = token.front() == '-';
    token.remove_prefix(1);
  }
  const bool hexadecimal = !token.empty() && token.front() == '$';
  if (hexadecimal) token.remove_prefix(1);
  if (token.empty()) return std::nullopt;

  // The magnitude grows in unsigned arithmetic, with the overflow guard before each step.
  Unsigned magnitude = 0;
  if (hexadecimal) {
    constexpr Unsigned kShiftLimit = std::numeric_limits<Unsigned>::max() >> 4;
    for (char c : token) {
      const int digit = hex_digit_value(c);
      if (digit < 0 || magnitude > kShiftLimit) return std::nullopt;
      magnitude = static_cast<Unsigned>((magnitude << 4) | static_cast<Unsigned>(digit));
    }
  } else {
    // The limit is the type's maximum, or one more after a minus sign: the guard compares with
    // its leading digits and its last digit, so no division is needed per digit.
    constexpr auto kMax = static_cast<Unsigned>(std::numeric_limits<Int>::max());
    constexpr Unsigned kLimitTens = kMax / 10;
    const Unsigned last_digit_limit = negative ? kMax % 10 + 1 : kMax % 10;
    for (char c : token) {
      if (c < '0' || c > '9') return std::nullopt;
      const auto digit = static_cast<Unsigned>(c - '0');
      if (magnitude > kLimitTens || (magnitude == kLimitTens && digit > last_digit_limit)) {
        return std::nullopt;
      }
      magnitude = static_cast<Unsigned>(magnitude * 10 + digit);
    }
  }
  // Negation and the conversion to signed are both well defined in unsigned arithmetic.
  return static_cast<Int>(negative ? static_cast<Unsigned>(0 - magnitude) : magnitude);
}

}  // namespace checker
