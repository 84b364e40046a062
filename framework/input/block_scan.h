// The block scan: the reader's hot path as pure functions over the bytes of one loaded block.
// The stream keeps the state (where it is, what is current); these only look at bytes. This is
// the scalar reference that any faster scan of a block is held against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "framework/text/char_set.h"

namespace checker {

// A plain decimal found inside a block: its value and the offset of the byte that ended it.
struct ScannedDecimal {
  std::int32_t value = 0;
  std::size_t end = 0;
};

// The first offset from `at` on whose byte is not in `set` or is a byte 26 (which ends a file's
// data); block.size() when the run reaches the block's end.
std::size_t first_outside(std::span<const unsigned char> block, std::size_t at, const CharSet& set);

// From `at` on, passes blanks and takes a token of an optional minus sign and one to nine decimal
// digits (nine cannot overflow), ended by a blank or a byte 26 inside the block. Nearly every
// token of an output is one. Returns nothing for any other token, or one that meets the block's
// end: the caller then reads it the general way.
std::optional<ScannedDecimal> scan_plain_decimal(std::span<const unsigned char> block,
                                                 std::size_t at);

// Implementation details follow. They are inline because they are the reader's inner loop: a
// call would pass the optional through memory and stall the caller.

inline std::size_t first_outside(std::span<const unsigned char> block, std::size_t at,
                                 const CharSet& set) {
  while (at < block.size() && set.contains(block[at]) && block[at] != end_marker) ++at;
  return at;
}

inline std::optional<ScannedDecimal> scan_plain_decimal(std::span<const unsigned char> block,
                                                        std::size_t at) {
  const std::size_t filled = block.size();
  while (at < filled && blank_set.contains(block[at])) ++at;
  const bool negative = at < filled && block[at] == '-';
  const std::size_t digits = at + (negative ? 1 : 0);
  const std::size_t limit = digits + 9 < filled ? digits + 9 : filled;
  std::size_t end = digits;
  std::uint32_t magnitude = 0;
  for (; end < limit && block[end] >= '0' && block[end] <= '9'; ++end) {
    magnitude = magnitude * 10 + static_cast<std::uint32_t>(block[end] - '0');
  }
  if (end == digits || end >= filled ||
      !(blank_set.contains(block[end]) || block[end] == end_marker)) {
    return std::nullopt;
  }
  return ScannedDecimal{static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude), end};
}

}  // namespace checker
