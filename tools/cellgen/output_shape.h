// The shape of the output's lines, for benchmarks and tests that need outputs of a given form:
// line ends, separators, blanks before tokens and leading zeros. Every shape is one the checker
// reads as the same pairs.
#pragma once

#include <cstdint>
#include <string>

#include "framework/text/token_scan.h"

namespace cellgen {

struct Shape {
  bool crlf = false;  // lines end with CR LF rather than LF
  bool tabs = false;  // x and y are separated by a tab rather than a space
  int blanks = 0;     // spaces before each token
  int zeros = 0;      // every token padded with leading zeros to this many bytes (after a sign)
};

// The widest padding a token may have: the longest token the checker reads.
inline constexpr int kMaxZeros = static_cast<int>(checker::max_token_bytes);

// Appends the line of the pair (x, y) in `shape` to `line`.
void append_pair(std::string& line, const Shape& shape, std::int32_t x, std::int32_t y);

}  // namespace cellgen
