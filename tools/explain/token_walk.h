// A walk over the bytes the check read of a file, after its verdict: the tokens by the checker's
// own grammar (scan_token: the same blanks, the end of data at a byte 26, the same longest
// token), each with its byte offset, line and column, which the check itself never keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "tools/explain/kept_bytes.h"

namespace explain {

struct Token {
  std::string bytes;         // the token; of one too long, its first 256 bytes
  bool too_long = false;     // more than 255 bytes: the walk ends with it, as the check does
  std::uint64_t offset = 0;  // of its first byte
  std::uint64_t end = 0;     // the offset just past it (past its 256th byte, when too long)
  std::uint64_t line = 1;    // 1-based, lines ended by a line feed
  std::uint64_t column = 1;  // 1-based, in bytes
};

class TokenWalk final {
 public:
  // Walks `kept` from its start. Where the kept bytes stop short of the file's end, a token that
  // reaches their end is not known whole, and the walk ends before it (unknown() then says so).
  explicit TokenWalk(const KeptBytes& kept);

  // The next token, or nothing at the end of data, after a token too long, or where the kept
  // bytes end.
  std::optional<Token> next();

  // True when the walk ended where the kept bytes did, the file perhaps going on past them.
  bool unknown() const { return unknown_; }

  // Where the walk stands: the offset of the next byte it would look at.
  std::uint64_t offset() const { return at_; }
  std::uint64_t line() const { return line_; }
  std::uint64_t column() const { return column_; }

  // Moves on to `offset` (not past the end of data or of the kept bytes). False when it could
  // not get there.
  bool skip_to(std::uint64_t offset);

  // Up to `count` bytes from the walk's offset on (not past the end of data or of the kept
  // bytes); the walk goes on after them.
  std::string take(std::size_t count);

 private:
  // Counts lines and columns over the bytes up to `to`, and stands there.
  void move_to(std::size_t to);

  std::span<const unsigned char> bytes_;
  bool whole_;
  // Where the data ends within the kept bytes: at the first byte 26, or their end.
  std::size_t data_end_;
  std::size_t at_ = 0;
  bool ended_ = false;
  bool unknown_ = false;
  std::uint64_t line_ = 1;
  std::uint64_t column_ = 1;
};

}  // namespace explain
