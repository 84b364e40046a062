// The token grammar, the one definition of a token that every reader of the jury's and the
// contestant's files goes through: bytes of `before` (the blanks) are passed, then a token is the
// bytes up to one of `after` (the blanks again) or the end of data; a byte 26 ends the data; a
// token holds 1 to 255 bytes. The scan is pure: it only looks at bytes held in memory and says
// where it stopped; the reader that fed them reports in its own way (the checker's streams end
// the run, a tool says why and goes on), so every reader takes the very same tokens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/text/char_set.h"
#include "framework/text/text.h"

namespace checker {

// The longest token a reader takes: one byte more is a fault, whatever follows.
inline constexpr std::size_t max_token_bytes = Text::kCapacity;

// Where the scan of one token stopped.
enum class TokenStop : std::uint8_t {
  Token,      // [begin, end) is a token; the byte at `end`, if any, is one of `after` or a byte 26
  NoToken,    // the data ended at `begin` (a byte 26, or the end of the last bytes) before a token
  TooLong,    // the token at `begin` holds more than 255 bytes; `end` is its 256th byte's end
  MoreBytes,  // the bytes ran out at `end` before the token (or data) ended: scan again with
              // more bytes from `begin`, since everything before it was passed over
};

struct TokenScan {
  TokenStop stop = TokenStop::NoToken;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Scans `bytes` from `at` on: passes bytes of `before`, then takes bytes up to one of `after` or
// the end of data. `last` says the bytes hold the rest of the file, so their end is the end of
// data rather than a place to wait for more. Nothing is read past a byte 26. Every reader passes
// blank_set for both; the stream's general read_token may name other sets.
constexpr TokenScan scan_token(std::span<const unsigned char> bytes, std::size_t at, bool last,
                               const CharSet& before = blank_set, const CharSet& after = blank_set);

// The rest of scan_token, for a reader that has passed the bytes of `before` itself: the token
// that starts at `begin`, whose byte is one of no `before` set and no byte 26. Its stop is Token,
// TooLong or MoreBytes.
constexpr TokenScan scan_token_from(std::span<const unsigned char> bytes, std::size_t begin,
                                    bool last, const CharSet& after = blank_set);

// True when `is_blank` holds for exactly the bytes of blank_set. A table or a test that spells
// the blank set again for speed (a vector kernel's lookup, a comparison written out) is tied to
// the grammar by a static_assert of this, so the spellings cannot drift apart.
template <typename IsBlank>
constexpr bool spells_blank_set(IsBlank is_blank);

// Implementation details follow.

constexpr TokenScan scan_token(std::span<const unsigned char> bytes, std::size_t at, bool last,
                               const CharSet& before, const CharSet& after) {
  const std::size_t size = bytes.size();
  while (at < size && before.contains(bytes[at]) && bytes[at] != end_marker) ++at;
  if (at == size) return {last ? TokenStop::NoToken : TokenStop::MoreBytes, at, at};
  if (bytes[at] == end_marker) return {TokenStop::NoToken, at, at};
  return scan_token_from(bytes, at, last, after);
}

constexpr TokenScan scan_token_from(std::span<const unsigned char> bytes, std::size_t begin,
                                    bool last, const CharSet& after) {
  // One byte past the longest token is enough to tell a token too long: the loop's one bound.
  const std::size_t size = bytes.size();
  const std::size_t limit = size - begin > max_token_bytes ? begin + max_token_bytes + 1 : size;
  std::size_t at = begin;
  while (at < limit && !after.contains(bytes[at]) && bytes[at] != end_marker) ++at;
  // A token ends inside the bytes nearly always: the other two ways are laid out of its path.
  if (at - begin > max_token_bytes) [[unlikely]]
    return {TokenStop::TooLong, begin, at};
  if (at == size && !last) [[unlikely]]
    return {TokenStop::MoreBytes, begin, at};
  return {TokenStop::Token, begin, at};
}

template <typename IsBlank>
constexpr bool spells_blank_set(IsBlank is_blank) {
  for (unsigned value = 0; value < 256; ++value) {
    const auto byte = static_cast<unsigned char>(value);
    if (static_cast<bool>(is_blank(byte)) != blank_set.contains(byte)) return false;
  }
  return true;
}

static_assert(spells_blank_set([](unsigned char byte) {
                return byte == '\t' || byte == '\n' || byte == '\r' || byte == ' ';
              }),
              "the blanks are tab, line feed, carriage return and space");
static_assert(!blank_set.contains(end_marker), "a byte 26 ends the data, it separates nothing");

}  // namespace checker
