// The scalar pair scan: each token found and converted a byte at a time.
#include <algorithm>

#include "framework/kernels/pair_scan.h"
#include "framework/text/char_set.h"

namespace checker {
namespace {

// One plain token from `at` on (blanks first), its value into `value`; the offset of the blank
// that ends it, or 0 when the token is none of the scan's (0 cannot end a token: a token has a
// byte before its end).
inline std::size_t plain_token(std::span<const unsigned char> block, std::size_t at,
                               std::int32_t& value) {
  const std::size_t size = block.size();
  while (at < size && blank_set.contains(block[at])) ++at;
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
