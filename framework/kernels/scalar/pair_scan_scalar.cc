// The scalar pair scan: each token found and converted a byte at a time.
#include <algorithm>
#include <cstring>

#include "framework/kernels/pair_scan.h"
#include "framework/text/char_set.h"
#include "framework/text/token_scan.h"

namespace checker {
namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The high bit of each byte of `word` that is zero, and no other bit.
constexpr std::uint64_t zero_bytes(std::uint64_t word) {
  const std::uint64_t low_bits = ~kHighBits;
  return ~(((word & low_bits) + low_bits) | word | low_bits);
}

// The high bit of each byte of `word` that is a blank.
constexpr std::uint64_t blank_bytes(std::uint64_t word) {
  return zero_bytes(word ^ (kEveryByte * ' ')) | zero_bytes(word ^ (kEveryByte * '\t')) |
         zero_bytes(word ^ (kEveryByte * '\n')) | zero_bytes(word ^ (kEveryByte * '\r'));
}
static_assert(spells_blank_set([](unsigned char byte) {
                return blank_bytes(kEveryByte * byte) == kHighBits;
              }),
              "the word test finds exactly the grammar's blanks");

// From `at` on, past the blanks. Most tokens are one blank apart, so the first two bytes are
// looked at alone; a longer run of blanks (an output padded with them) is passed eight bytes a
// step while all eight are blanks.
inline std::size_t past_blanks(std::span<const unsigned char> block, std::size_t at) {
  const std::size_t size = block.size();
  if (at < size && blank_set.contains(block[at])) ++at;
  if (at < size && blank_set.contains(block[at])) {
    for (; size - at >= sizeof(std::uint64_t); at += sizeof(std::uint64_t)) {
      std::uint64_t word = 0;
      std::memcpy(&word, block.data() + at, sizeof word);
      if (blank_bytes(word) != kHighBits) break;
    }
  }
  while (at < size && blank_set.contains(block[at])) ++at;
  return at;
}

// One plain token from `at` on (blanks first), its value into `value`; the offset of the blank
// that ends it, or 0 when the token is none of the scan's (0 cannot end a token: a token has a
// byte before its end).
inline std::size_t plain_token(std::span<const unsigned char> block, std::size_t at,
                               std::int32_t& value) {
  const std::size_t size = block.size();
  at = past_blanks(block, at);
  const bool negative = at < size && block[at] == '-';
  const std::size_t digits = at + (negative ? 1 : 0);
  // Sixteen digits cannot overflow 64 bits; a longer token is left to the general reader.
  const std::size_t limit = std::min(at + kMostPlainBytes, size);
  std::size_t end = digits;
  std::uint64_t magnitude = 0;
  for (; end < limit && block[end] >= '0' && block[end] <= '9'; ++end) {
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(block[end] - '0');
  }
  if (end == digits || end >= size || !blank_set.contains(block[end])) return 0;
  if (magnitude > std::uint64_t{2147483647} + (negative ? 1 : 0)) return 0;
  const auto low = static_cast<std::uint32_t>(magnitude);
  value = static_cast<std::int32_t>(negative ? 0u - low : low);
  return end;
}

}  // namespace

std::size_t scan_plain_pairs_scalar(std::span<const unsigned char> block, std::size_t at,
                                    std::size_t most, PlainPairs& pairs) {
  most = std::min(most, PlainPairs::kMostPairs);
  std::size_t pair = 0;
  for (; pair < most; ++pair) {
    const std::size_t first_end = plain_token(block, at, pairs.firsts[pair]);
    if (first_end == 0) break;
    const std::size_t second_end = plain_token(block, first_end + 1, pairs.seconds[pair]);
    if (second_end == 0) break;
    pairs.ends[pair] = static_cast<std::uint32_t>(second_end);
    at = second_end + 1;
  }
  return pair;
}

}  // namespace checker
