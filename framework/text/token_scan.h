// The checker's token rules as a pure scan over bytes held in memory: blanks separate tokens, a
// byte 26 ends the data, a token holds 1 to 255 bytes. It only looks at bytes and decides; the
// reader that fed them reports in its own way (the checker's streams end the run, a tool says why
// and goes on), so every reader of the jury's files takes the very same tokens.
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
  Token,      // [begin, end) is a token; the byte at `end`, if any, is a blank or a byte 26
  NoToken,    // the data ended at `begin` (a byte 26, or the end of the last bytes) before a token
  TooLong,    // the token at `begin` holds more than 255 bytes; `end` is its 256th byte's end
  MoreBytes,  // the bytes ran out at `end` before the token (or data) ended: scan again with
              // more bytes from `begin`, since everything before it was blanks
};

struct TokenScan {
  TokenStop stop = TokenStop::NoToken;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Scans `bytes` from `at` on: passes blanks, then takes bytes up to a blank or the end of data.
// `last` says the bytes hold the rest of the file, so their end is the end of data rather than a
// place to wait for more. Nothing is read past a byte 26.
constexpr TokenScan scan_token(std::span<const unsigned char> bytes, std::size_t at, bool last);

// Implementation details follow.

constexpr TokenScan scan_token(std::span<const unsigned char> bytes, std::size_t at, bool last) {
  const std::size_t size = bytes.size();
  while (at < size && blank_set.contains(bytes[at])) ++at;
  if (at == size) return {last ? TokenStop::NoToken : TokenStop::MoreBytes, at, at};
  if (bytes[at] == end_marker) return {TokenStop::NoToken, at, at};

  // One byte past the longest token is enough to tell a token too long.
  const std::size_t begin = at;
  while (at < size && at - begin <= max_token_bytes && !blank_set.contains(bytes[at]) &&
         bytes[at] != end_marker) {
    ++at;
  }
  if (at - begin > max_token_bytes) return {TokenStop::TooLong, begin, at};
  if (at == size && !last) return {TokenStop::MoreBytes, begin, at};
  return {TokenStop::Token, begin, at};
}

}  // namespace checker
