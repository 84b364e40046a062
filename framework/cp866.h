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

static_assert(cp866("Облом").view() == "\x8E\xA1\xAB\xAE\xAC");
static_assert(cp866("ё№").view() == "\xF1\xFC");
static_assert(cp866("ok").view() == "ok");

}  // namespace checker
