// The vectorised block scan: many pairs of plain decimals taken from a loaded block at once. It
// reads exactly what scan_plain_decimal would read twice per pair, and stops before the first
// pair that holds anything less plain, which the stream's general reader then takes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/kernels/scan_path.h"

namespace checker {

// The pairs one scan took: pair i is (firsts[i], seconds[i]), and its second token is ended by
// the blank at offset ends[i] of the block.
struct PlainPairs {
  // Pairs per scan: enough to pay for a scan's set-up, few enough to stay in the nearest cache.
  static constexpr std::size_t kMostPairs = 256;
  // Room past the last pair, so that 32 values load from any pair within the scan.
  static constexpr std::size_t kRoom = kMostPairs + 32;
  alignas(32) std::array<std::int32_t, kRoom> firsts{};
  alignas(32) std::array<std::int32_t, kRoom> seconds{};
  std::array<std::uint32_t, kRoom> ends{};
};

#if CHECKER_VECTOR_KERNELS
// From `at` (taken to follow a blank) on, the pairs of tokens, at most `most` (up to kMostPairs),
// each token a minus sign or none, then one to nine decimal digits with no leading zero (a lone
// 0 aside), ended by a blank (9, 10, 13 or 32) inside the block. Stops before the first pair
// with any other token, byte 26, any other byte, or a token that meets the block's end. Returns
// the number of pairs taken. Only for a processor where best_scan_path() is Vector.
CHECKER_VECTOR_TARGET std::size_t scan_plain_pairs(std::span<const unsigned char> block,
                                                   std::size_t at, std::size_t most,
                                                   PlainPairs& pairs);
#endif

}  // namespace checker
