// Which bytes from outside the checker (a token, a file's name) may be shown to a reader of UTF-8
// as they are.
#pragma once

#include <cstddef>
#include <string_view>

namespace checker {

// True for well-formed UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF) that holds
// none of the characters that end or move a line for some readers of it: the C1 controls
// (U+0080 to U+009F) and the line and paragraph separators (U+2028, U+2029). The ASCII controls
// pass: whoever shows the bytes shows those as ^X.
constexpr bool is_showable_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The sequence's length, the lead's bits, and the smallest code point of that length, below
    // which the form is overlong.
    std::size_t length = 4;
    char32_t code_point = lead & 0x07u;
    char32_t least = 0x10000;
    if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code_point = lead & 0x1Fu;
      least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code_point = lead & 0x0Fu;
      least = 0x800;
    } else if ((lead & 0xF8) != 0xF0) {
      return false;
    }
    if (bytes.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code_point = (code_point << 6) | (next & 0x3Fu);
    }
    if (code_point < least || code_point > 0x10FFFF) return false;
    if (code_point >= 0xD800 && code_point <= 0xDFFF) return false;
    if (code_point <= 0x9F || code_point == 0x2028 || code_point == 0x2029) return false;
    i += length;
  }
  return true;
}

static_assert(is_showable_utf8("тест"));
static_assert(!is_showable_utf8("\xD1"));

}  // namespace checker
