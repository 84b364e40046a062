#include "format/number_text.h"

#include <string_view>

namespace checker {
namespace {

constexpr std::string_view digit_table = "0123456789ABCDEF";

}  // namespace

Text format_number(std::int32_t value, std::int16_t width, std::int16_t base, char pad) {
  const std::uint32_t radix = base >= 2 && base <= 16 ? static_cast<std::uint32_t>(base) : 10u;
  const bool negative = value < 0;
  // The magnitude in unsigned, so that -2147483648 has one.
  std::uint32_t v =
      negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  int remaining = width;

  // Built from the right: at most 32 digits, a sign and the padding.
  char reversed[Text::kCapacity + 40];
  std::size_t length = 0;
  do {
    reversed[length++] = digit_table[v % radix];
    v /= radix;
    --remaining;
  } while (v != 0 && remaining != 0);
  if (negative) reversed[length++] = '-';
  while (remaining - (negative ? 1 : 0) > 0 && length < sizeof reversed) {
    reversed[length++] = pad;
    --remaining;
  }

  Text text;
  while (length > 0 && !text.full()) text.push_back(static_cast<unsigned char>(reversed[--length]));
  return text;
}

Text format_decimal(std::int32_t value, std::int16_t width) {
  return format_number(value, width, 10, ' ');
}

}  // namespace checker
