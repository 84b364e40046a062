#include "framework/platform/linux/ansi_terminal.h"

#include <algorithm>
#include <array>

#include "framework/text/cp866.h"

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

bool terminal_shows_colour(std::string_view term, std::string_view no_color) {
  return !term.empty() && term != "dumb" && no_color.empty();
}

namespace {

// The charset's name in upper case, without '-' and '_'.
std::string plain_name(std::string_view charset) {
  std::string name;
  for (char c : charset) {
    if (c == '-' || c == '_') continue;
    name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  return name;
}

}  // namespace

bool c1_bytes_are_controls(std::string_view charset) {
  constexpr std::array<std::string_view, 5> kSafe = {"UTF8", "IBM866", "CP866", "866", "CSIBM866"};
  return std::find(kSafe.begin(), kSafe.end(), plain_name(charset)) == kSafe.end();
}

bool is_utf8(std::string_view charset) { return plain_name(charset) == "UTF8"; }

std::string without_c1_controls(std::string text) {
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte <= 0x9F) c = '?';
  }
  return text;
}

std::string ascii_only(std::string_view cp866_text) {
  std::string out(cp866_text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  return out;
}

}  // namespace checker
