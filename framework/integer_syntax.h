// The integer syntax of a token: an optional sign, then decimal digits or "$" and hex digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace checker {

// The value of the whole token, or nothing when it is not an integer. Decimal values must lie in
// -2147483648..2147483647; hexadecimal digits must fit in 32 bits, read as two's complement and
// negated with wrap-around after a minus sign ($FFFFFFFF is -1, -$10 is -16).
std::optional<std::int32_t> parse_integer(std::string_view token);

}  // namespace checker
