#include "framework/ansi_terminal.h"

#include <array>

namespace checker {

std::string ansi_foreground(int palette_colour) {
  if (palette_colour < 0 || palette_colour > 15) return {};
  if (palette_colour == 7) return "\x1b[39m";
  // The text palette orders blue, green, cyan, red, ...; ANSI orders red, green, yellow, blue, ...
  constexpr std::array<int, 8> kAnsiIndex = {0, 4, 2, 6, 1, 5, 3, 7};
  const int base = palette_colour < 8 ? 30 : 90;
  const auto index = static_cast<std::size_t>(palette_colour % 8);
  return "\x1b[" + std::to_string(base + kAnsiIndex[index]) + "m";
}

std::string console_charset(std::string_view locale_codeset) {
  if (locale_codeset.empty() || locale_codeset == "ANSI_X3.4-1968" || locale_codeset == "ASCII" ||
      locale_codeset == "US-ASCII") {
    return "UTF-8";
  }
  return std::string(locale_codeset);
}

}  // namespace checker
