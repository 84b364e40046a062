// The real syntax of a token: an optional sign, decimal digits with an optional fraction, and an
// optional exponent, read as the nearest double.
#pragma once

#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>
#include <system_error>

namespace checker {

// True when the whole token is a real: an optional "+" or "-"; digits, a "." and digits, with at
// least one digit in all (so "1.", ".5" and "1.5" are reals and "." is not); then optionally "e"
// or "E", an optional sign and at least one digit. Nothing else: no hex, no "inf" or "nan", no
// comma, no blank.
constexpr bool is_real_syntax(std::string_view token);

// The value of the whole token, correctly rounded to the nearest double, or nothing when it is no
// real by is_real_syntax or its value lies out of double's range: a magnitude that rounds past the
// largest double (1e309), or a value that is not zero and rounds to zero (1e-400). Subnormal
// values (4.9e-324) are in range. "-0" gives a negative zero.
inline std::optional<double> parse_real(std::string_view token);

// Implementation details follow.

namespace real_syntax_detail {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number of digits from `at` on.
constexpr std::size_t digits_from(std::string_view token, std::size_t at) {
  std::size_t end = at;
  while (end < token.size() && is_digit(token[end])) ++end;
  return end - at;
}

constexpr bool is_sign(std::string_view token, std::size_t at) {
  return at < token.size() && (token[at] == '+' || token[at] == '-');
}

}  // namespace real_syntax_detail

constexpr bool is_real_syntax(std::string_view token) {
  using real_syntax_detail::digits_from;
  using real_syntax_detail::is_sign;
  std::size_t at = is_sign(token, 0) ? 1 : 0;
  const std::size_t whole = digits_from(token, at);
  at += whole;
  std::size_t fraction = 0;
  if (at < token.size() && token[at] == '.') {
    fraction = digits_from(token, at + 1);
    at += 1 + fraction;
  }
  if (whole + fraction == 0) return false;
  if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
    ++at;
    if (is_sign(token, at)) ++at;
    const std::size_t exponent = digits_from(token, at);
    if (exponent == 0) return false;
    at += exponent;
  }
  return at == token.size();
}

inline std::optional<double> parse_real(std::string_view token) {
  if (!is_real_syntax(token)) return std::nullopt;
  // from_chars takes a minus sign but no plus sign; the syntax is checked above, so it meets only
  // the forms it reads the same way (no "inf", no hex). It alone rounds, and it says
  // result_out_of_range both where the value overflows and where it underflows to zero.
  if (token.front() == '+') token.remove_prefix(1);
  double value = 0;
  const char* const end = token.data() + token.size();
  const std::from_chars_result result = std::from_chars(token.data(), end, value);
  if (result.ec != std::errc{} || result.ptr != end) return std::nullopt;
  return value;
}

}  // namespace checker
