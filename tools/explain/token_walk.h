// A second read of a file the check has read, after its verdict: the blank-separated tokens by
// the checker's own rules (the same blanks, the end of data at a byte 26), each with its byte
// offset, line and column. It works out positions the check itself never keeps.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/platform/platform.h"

namespace explain {

struct Token {
  std::string bytes;         // at most 256: enough to tell a token too long
  std::uint64_t offset = 0;  // of its first byte
  std::uint64_t end = 0;     // the offset just past it
  std::uint64_t line = 1;    // 1-based, lines ended by a line feed
  std::uint64_t column = 1;  // 1-based, in bytes
};

class TokenWalk final {
 public:
  // Reads `file` from its start; a file that could not be opened reads as empty.
  explicit TokenWalk(std::unique_ptr<checker::ReadableFile> file);

  // The next token, or nothing at the end of data or after a read error.
  std::optional<Token> next();

  // Where the walk stands: the offset of the next byte it would look at.
  std::uint64_t offset() const { return offset_; }

  // Moves on to `offset` (not past the end of data), byte by byte.
  void skip_to(std::uint64_t offset);
  std::uint64_t line() const { return line_; }
  std::uint64_t column() const { return column_; }

  // Up to `count` bytes from the walk's offset on (not past the end of data); the walk goes on
  // after them.
  std::string take(std::size_t count);

 private:
  // The next byte of the data, or -1 at its end.
  int peek();
  void step();

  std::unique_ptr<checker::ReadableFile> file_;
  std::string block_;
  std::size_t at_ = 0;
  bool ended_ = false;
  std::uint64_t offset_ = 0;
  std::uint64_t line_ = 1;
  std::uint64_t column_ = 1;
};

}  // namespace explain
