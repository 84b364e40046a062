// Conversion of UTF-8 source text to IBM code page 866, the checker's single-byte character set.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace checker {

// Maps one Unicode code point to its code page 866 byte. Returns -1 for a code point that
// code page 866 cannot hold. Covers ASCII, the Russian alphabet and the few signs the messages use.
constexpr int cp866_byte(char32_t code_point) {
  if (code_point < 0x80) return static_cast<int>(code_point);
  if (code_point >= U'А' && code_point <= U'п') return static_cast<int>(code_point - U'А') + 0x80;
  if (code_point >= U'р' && code_point <= U'я') return static_cast<int>(code_point - U'р') + 0xE0;
  switch (code_point) {
    case U'Ё':
      return 0xF0;
    case U'ё':
      return 0xF1;
    case U'°':
      return 0xF8;
    case U'№':
      return 0xFC;
    default:
      return -1;
  }
}

// Converts UTF-8 text to code page 866 into `out`, which has room for utf8.size() bytes, and
// returns the number of bytes written. Throws a const char* on malformed UTF-8 or on a character
// outside code page 866; in a constant evaluation that throw is a compile error.
constexpr std::size_t utf8_to_cp866(std::string_view utf8, char* out) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t code_point = 0;
    std::size_t length = 1;
    if (lead < 0x80) {
      code_point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      code_point = lead & 0x1Fu;
      length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
      code_point = lead & 0x0Fu;
      length = 3;
    } else {
      throw "text holds a character outside code page 866";
    }
    if (i + length > utf8.size()) throw "malformed UTF-8";
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) throw "malformed UTF-8";
      code_point = (code_point << 6) | (next & 0x3Fu);
    }
    const int byte = cp866_byte(code_point);
    if (byte < 0) throw "text holds a character outside code page 866";
    out[written++] = static_cast<char>(static_cast<unsigned char>(byte));
    i += length;
  }
  return written;
}

// The same conversion at run time, for tests and tools.
inline std::string utf8_to_cp866(std::string_view utf8) {
  std::string out(utf8.size(), '\0');
  out.resize(utf8_to_cp866(utf8, out.data()));
  return out;
}

// A message literal held as code page 866 bytes, converted at compile time.
template <std::size_t N>
struct Cp866Literal {
  std::array<char, N> bytes{};
  std::size_t size = 0;

  constexpr std::string_view view() const { return {bytes.data(), size}; }
};

// cp866("Облом") is the literal's code page 866 bytes; a character code page 866 lacks does not
// compile.
template <std::size_t N>
consteval Cp866Literal<N> cp866(const char (&utf8)[N]) {
  Cp866Literal<N> literal;
  literal.size = utf8_to_cp866(std::string_view(utf8, N - 1), literal.bytes.data());
  return literal;
}

// Code page 866 bytes 128 to 255 as Unicode code points.
inline constexpr std::array<char16_t, 128> cp866_upper_half = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// Code page 866 text as UTF-8, for readers that want UTF-8 (a tool's standard output, a file
// another testing system reads). Every byte has a character; control bytes pass as they are.
inline std::string cp866_to_utf8(std::string_view cp866_text) {
  std::string out;
  out.reserve(cp866_text.size() * 2);
  for (const char c : cp866_text) {
    const auto byte = static_cast<unsigned char>(c);
    const char32_t code_point =
        byte < 128 ? char32_t{byte} : char32_t{cp866_upper_half[byte - 128]};
    if (code_point < 0x80) {
      out.push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
      out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
    }
  }
  return out;
}

static_assert(cp866("Облом").view() == "\x8E\xA1\xAB\xAE\xAC");
static_assert(cp866("ё№").view() == "\xF1\xFC");
static_assert(cp866("ok").view() == "ok");

}  // namespace checker
