#include "framework/platform/linux/ansi_terminal.h"

#include <algorithm>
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

// The code points of code page 866's bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kCp866High = {
    // 0x80-0xAF: А to п
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    // 0xB0-0xDF: shades and box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0-0xEF: р to я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F,
    // 0xF0-0xFF
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x2116, 0x00A4, 0x25A0, 0x00A0};

}  // namespace

bool c1_bytes_are_controls(std::string_view charset) {
  constexpr std::array<std::string_view, 5> kSafe = {"UTF8", "IBM866", "CP866", "866", "CSIBM866"};
  return std::find(kSafe.begin(), kSafe.end(), plain_name(charset)) == kSafe.end();
}

bool is_utf8(std::string_view charset) { return plain_name(charset) == "UTF8"; }

std::string cp866_to_utf8(std::string_view cp866_text) {
  std::string out;
  out.reserve(cp866_text.size() * 3);
  for (const char c : cp866_text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out.push_back(c);
      continue;
    }
    const char16_t code_point = kCp866High[byte - 0x80u];
    if (code_point < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    }
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
  return out;
}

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
