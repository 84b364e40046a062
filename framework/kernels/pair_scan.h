// The pair scan: many pairs of plain decimals taken from a loaded block at once. Each pair it
// takes reads as two read_long would read it, and it stops before the first pair that holds
// anything less plain, which the stream's general reader then takes. One scan per instruction set,
// each the twin of the scalar one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/kernels/instruction_set.h"

namespace checker {

// The pairs one scan took: pair i is (firsts[i], seconds[i]), and its second token is ended by
// the blank at offset ends[i] of the block.
struct PlainPairs {
  // Pairs per scan: enough to pay for a scan's set-up, few enough to stay in the nearest cache.
  static constexpr std::size_t kMostPairs = 256;
  // Room past the last pair, for kernels that load and store several values at once.
  static constexpr std::size_t kRoom = kMostPairs + 32;
  alignas(32) std::array<std::int32_t, kRoom> firsts{};
  alignas(32) std::array<std::int32_t, kRoom> seconds{};
  std::array<std::uint32_t, kRoom> ends{};
};

// The longest token a pair scan takes, its sign included.
inline constexpr std::size_t kMostPlainBytes = 16;

// From `at` (taken to follow a blank) on, the pairs of tokens, at most `most` (up to kMostPairs),
// each token a minus sign or none, then decimal digits (leading zeros too), at most
// kMostPlainBytes in all and of a value in -2147483648..2147483647, ended by a blank (9, 10, 13
// or 32) inside the block. Stops before the first pair with any other token, byte 26, any other
// byte, or a token that meets the block's end. Returns the number of pairs taken; what lies in
// `pairs` past them is unspecified.
using PairScan = std::size_t(std::span<const unsigned char> block, std::size_t at, std::size_t most,
                             PlainPairs& pairs);

// The scan a byte at a time, for every processor: the reference the others are held against.
std::size_t scan_plain_pairs_scalar(std::span<const unsigned char> block, std::size_t at,
                                    std::size_t most, PlainPairs& pairs);

#if CHECKER_AVX2_KERNELS
// The scan 64 bytes at a time; only where runs_kernels_of(InstructionSet::Avx2).
CHECKER_AVX2_TARGET std::size_t scan_plain_pairs_avx2(std::span<const unsigned char> block,
                                                      std::size_t at, std::size_t most,
                                                      PlainPairs& pairs);
// The same with a first pass of 512-bit registers; only where
// runs_kernels_of(InstructionSet::Avx512).
CHECKER_AVX512_TARGET std::size_t scan_plain_pairs_avx512(std::span<const unsigned char> block,
                                                          std::size_t at, std::size_t most,
                                                          PlainPairs& pairs);
#endif

}  // namespace checker
