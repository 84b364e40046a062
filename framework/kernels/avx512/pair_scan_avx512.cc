// The AVX-512 pair scan: the first pass classifies each 64 bytes in one register, its compares
// giving the bit masks at once, and flattens a chunk's token ends by compressing the byte offsets
// 0 to 63 under the ends' mask, a chunk's ends (at most 32) in one or two stores. The second pass
// is the AVX2 scan's.
#include "framework/kernels/pair_scan.h"

#if CHECKER_AVX2_KERNELS

#include <immintrin.h>

#include <array>

#include "framework/kernels/avx2/token_ends.h"

namespace checker {
namespace wide_scan {
namespace {

constexpr std::array<unsigned char, kChunk> byte_offsets() {
  std::array<unsigned char, kChunk> offsets{};
  for (std::size_t i = 0; i < kChunk; ++i) offsets[i] = static_cast<unsigned char>(i);
  return offsets;
}
alignas(64) constexpr std::array<unsigned char, kChunk> kByteOffsets = byte_offsets();

// Each end follows a token's byte, so a chunk ends at most half its bytes' worth of tokens: the
// ends of one chunk are written as two stores of 16 at most.
constexpr std::size_t kEndsAStore = 16;
static_assert(kChunk / 2 <= 2 * kEndsAStore);
static_assert(kEndRoom >= kMostTokens - 1 + kChunk / 2, "a chunk's stores stay in the array");

// The zero-masking forms throughout: the plain ones start from an undefined register, which
// GCC 12 takes for a use of an uninitialised value.
constexpr __mmask16 kAll = 0xFFFF;

// The sixteen end offsets in 128-bit lane `kLane` of a chunk's compressed offsets, stored as
// offsets into the block from the chunk's own, `from`.
template <int kLane>
CHECKER_AVX512_TARGET inline void store_ends(__m512i chunk_ends, __m512i from, std::uint32_t* out) {
  const __m128i bytes = _mm512_maskz_extracti32x4_epi32(0xF, chunk_ends, kLane);
  _mm512_storeu_si512(out, _mm512_add_epi32(_mm512_maskz_cvtepu8_epi32(kAll, bytes), from));
}

// The first pass (token_ends.h). The block's last bytes are loaded under a mask, the bytes past
// its end read as 0, which is no token's byte: a token that meets the block's end has no ending
// blank and does not count.
CHECKER_AVX512_TARGET std::size_t find_token_ends(std::span<const unsigned char> block,
                                                  std::size_t at, std::size_t wanted,
                                                  TokenEnds& ends) {
  const __m512i blank_table = _mm512_maskz_broadcast_i32x4(
      kAll, _mm_load_si128(reinterpret_cast<const __m128i*>(kBlankByLowNibble.data())));
  const __m512i offsets = _mm512_load_si512(kByteOffsets.data());
  std::size_t found = 0;
  std::uint64_t after_token = 0;  // 1 when the byte before the chunk was a token's
  for (std::size_t base = at; base < block.size() && found < wanted; base += kChunk) {
    const std::size_t left = block.size() - base;
    const bool last = left <= kChunk;
    const __mmask64 present =
        last ? _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(left)) : ~std::uint64_t{0};
    const __m512i bytes = _mm512_maskz_loadu_epi8(present, block.data() + base);
    const std::uint64_t blank =
        _mm512_cmpeq_epi8_mask(_mm512_shuffle_epi8(blank_table, bytes), bytes);
    const std::uint64_t digit =
        _mm512_cmplt_epu8_mask(_mm512_sub_epi8(bytes, _mm512_set1_epi8('0')), _mm512_set1_epi8(10));
    const std::uint64_t minus = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('-'));
    const auto [end_bits, odd] = chunk_token_ends(blank, digit, minus, after_token);
    const __m512i chunk_ends = _mm512_maskz_compress_epi8(end_bits, offsets);
    const __m512i from = _mm512_set1_epi32(static_cast<int>(base));
    store_ends<0>(chunk_ends, from, ends.data() + found);
    const auto count = static_cast<std::size_t>(_mm_popcnt_u64(end_bits));
    if (count > kEndsAStore) store_ends<1>(chunk_ends, from, ends.data() + found + kEndsAStore);
    found += count;
    if (odd || last) break;
  }
  return found;
}

}  // namespace
}  // namespace wide_scan

CHECKER_AVX512_TARGET std::size_t scan_plain_pairs_avx512(std::span<const unsigned char> block,
                                                          std::size_t at, std::size_t most,
                                                          PlainPairs& pairs) {
  return wide_scan::scan_in_two_passes(wide_scan::find_token_ends, block, at, most, pairs);
}

}  // namespace checker

#endif
