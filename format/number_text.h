// Signed integers as right-aligned text of a given width, in bases 2 to 16.
#pragma once

#include <cstdint>

#include "framework/text/text.h"

namespace checker {

// `value` in `base` with digits from "0123456789ABCDEF", padded on the left with `pad` to
// `width` bytes; the width counts digits and the minus sign. A number with more digits than the
// width keeps its lowest `width` digits, and the sign goes beyond the width. A width of 0 or less
// keeps every digit and adds no padding. -2147483648 is written in full. A base outside 2..16
// is a programming error: it is treated as base 10 so the text stays readable.
Text format_number(std::int32_t value, std::int16_t width, std::int16_t base, char pad);

// format_number(value, width, 10, ' ').
Text format_decimal(std::int32_t value, std::int16_t width);

}  // namespace checker
