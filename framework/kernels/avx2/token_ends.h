// The wide pair scans in two passes. The first, one per instruction set, classifies the block 64
// bytes at a time and flattens the blanks that end tokens into offsets; the second, the AVX2 one
// for every wide scan, reads the tokens before those ends as pairs.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/kernels/instruction_set.h"
#include "framework/kernels/pair_scan.h"
#include "framework/text/token_scan.h"

#if CHECKER_AVX2_KERNELS

namespace checker::wide_scan {

// The bytes a first pass classifies at once.
inline constexpr std::size_t kChunk = 64;
// A whole scan's token ends, one more chunk's worth (a chunk is flattened whole) and the eight
// that flattening may write past its last.
inline constexpr std::size_t kMostTokens = 2 * PlainPairs::kMostPairs;
inline constexpr std::size_t kEndRoom = kMostTokens + kChunk + 8;

using TokenEnds = std::array<std::uint32_t, kEndRoom>;

// A first pass gives the offsets of the blanks that end tokens from `at` on, at least `wanted` of
// them where the block has them, up to the first byte that is no blank, digit or minus, a minus
// inside a token, or a token that meets the block's end. Every byte from `at` to the last end
// found is thus a blank, a digit, or a minus that starts a token.

// Blank is exactly {9, 10, 13, 32}: each is the only one of its low nibble, so a byte is blank
// when a byte shuffle of this table by its low nibble gives the byte back (bytes from 128 look
// up 0). The wide passes repeat it in every 128-bit lane.
alignas(16) inline constexpr std::array<unsigned char, 16> kBlankByLowNibble = {
    32, 0, 0, 0, 0, 0, 0, 0, 0, 9, 10, 0, 0, 13, 0, 0};
static_assert(spells_blank_set([](unsigned char byte) {
                return byte < 128 && kBlankByLowNibble[byte & 15] == byte;
              }),
              "the vector lookup finds exactly the grammar's blanks");

// A chunk's token ends from its bit masks (bit i for byte i): the blanks that follow a token's
// byte, the chunk before having ended in one where `after_token` is 1, up to the chunk's first odd
// byte, which `odd` then tells of. `after_token` moves on to the chunk's last byte.
struct ChunkEnds {
  std::uint64_t ends;
  bool odd;
};

constexpr ChunkEnds chunk_token_ends(std::uint64_t blank, std::uint64_t digit, std::uint64_t minus,
                                     std::uint64_t& after_token) {
  const std::uint64_t in_token = ~blank;
  const std::uint64_t before = (in_token << 1) | after_token;
  after_token = in_token >> 63;
  const std::uint64_t starts = in_token & ~before;
  std::uint64_t ends = blank & before;
  // No blank, digit or minus, or a minus that starts no token.
  const std::uint64_t odd = ~(blank | digit | minus) | (minus & ~starts);
  // Everything from an odd byte on is left to the general reader.
  if (odd != 0) ends &= (odd ^ (odd - 1)) >> 1;
  return {ends, odd != 0};
}

// The second pass: the pairs of the first `found` token ends, at most `most` (up to
// kMostPairs), as PairScan takes them. It may write `ends` past `found`.
CHECKER_AVX2_TARGET std::size_t take_plain_pairs(std::span<const unsigned char> block,
                                                 std::size_t at, std::size_t most, TokenEnds& ends,
                                                 std::size_t found, PlainPairs& pairs);

// A wide scan (PairScan) from its first pass, `find_token_ends` (the contract above), and the
// second. Each instruction set's entry point is this, compiled for its own set.
template <typename FindTokenEnds>
inline std::size_t scan_in_two_passes(FindTokenEnds find_token_ends,
                                      std::span<const unsigned char> block, std::size_t at,
                                      std::size_t most, PlainPairs& pairs) {
  most = std::min(most, PlainPairs::kMostPairs);
  TokenEnds ends;
  const std::size_t found = find_token_ends(block, at, 2 * most, ends);
  return take_plain_pairs(block, at, most, ends, found, pairs);
}

}  // namespace checker::wide_scan

#endif
