// The vectorised pair scan, in two passes over a stretch of the block: first every 64 bytes are
// classified into bit masks (blank, digit, minus) and the ends of tokens flattened into offsets;
// then, four pairs at a time, the 16 bytes before each token's end are loaded with the token
// right-aligned in them, its start found from the last blank among them, and its digits
// converted by multiply-adds, eight tokens at once.
#include "framework/kernels/pair_scan.h"

#if CHECKER_AVX2_KERNELS

#include <immintrin.h>

#include <algorithm>
#include <cstring>

namespace checker {
namespace {

constexpr std::size_t kChunk = 64;
// A whole scan's token ends, one more chunk's worth (a chunk is flattened whole) and the eight
// that flattening may write past its last.
constexpr std::size_t kMostTokens = 2 * PlainPairs::kMostPairs;
constexpr std::size_t kEndRoom = kMostTokens + kChunk + 8;
// The bytes loaded before a token's end: enough for the longest plain token and its sign.
constexpr std::uint32_t kWindow = 16;

using TokenEnds = std::array<std::uint32_t, kEndRoom>;

CHECKER_AVX2_TARGET inline std::uint64_t bits_of(__m256i low, __m256i high) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
         (std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32);
}

struct ChunkMasks {
  std::uint64_t blank;
  std::uint64_t digit;
  std::uint64_t minus;
};

// Blank is exactly {9, 10, 13, 32}: each is the only one of its low nibble, so a byte is blank
// when a table lookup by its low nibble gives the byte back (bytes from 128 look up 0).
CHECKER_AVX2_TARGET inline __m256i blank_bytes(__m256i bytes) {
  const __m256i table = _mm256_setr_epi8(32, 0, 0, 0, 0, 0, 0, 0, 0, 9, 10, 0, 0, 13, 0, 0,  //
                                         32, 0, 0, 0, 0, 0, 0, 0, 0, 9, 10, 0, 0, 13, 0, 0);
  return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, bytes), bytes);
}

CHECKER_AVX2_TARGET inline __m256i digit_bytes(__m256i bytes) {
  const __m256i shifted = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
  return _mm256_cmpeq_epi8(_mm256_min_epu8(shifted, _mm256_set1_epi8(9)), shifted);
}

CHECKER_AVX2_TARGET inline ChunkMasks classify(const unsigned char* chunk) {
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk + 32));
  const __m256i minus = _mm256_set1_epi8('-');
  return {bits_of(blank_bytes(low), blank_bytes(high)),
          bits_of(digit_bytes(low), digit_bytes(high)),
          bits_of(_mm256_cmpeq_epi8(low, minus), _mm256_cmpeq_epi8(high, minus))};
}

// For each byte value, the offsets of its set bits, then zeros.
constexpr std::array<std::array<std::uint8_t, 8>, 256> bit_offsets() {
  std::array<std::array<std::uint8_t, 8>, 256> table{};
  for (unsigned value = 0; value < 256; ++value) {
    unsigned count = 0;
    for (std::uint8_t bit = 0; bit < 8; ++bit) {
      if ((value >> bit) & 1u) table[value][count++] = bit;
    }
  }
  return table;
}
alignas(64) constexpr std::array<std::array<std::uint8_t, 8>, 256> kBitOffsets = bit_offsets();

// The offsets of the set bits, a byte of the mask at a time: a table gives a byte's offsets,
// eight are written whatever its count, and the count moves on by its population. No branch
// depends on the bits.
CHECKER_AVX2_TARGET inline std::size_t flatten(std::uint64_t bits, std::uint32_t base,
                                               std::uint32_t* out, std::size_t count) {
  for (unsigned byte = 0; byte < 8; ++byte) {
    const auto value = static_cast<std::uint8_t>(bits >> (8 * byte));
    const __m256i offsets = _mm256_cvtepu8_epi32(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kBitOffsets[value].data())));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(out + count),
        _mm256_add_epi32(offsets, _mm256_set1_epi32(static_cast<int>(base + 8 * byte))));
    count += static_cast<std::size_t>(_mm_popcnt_u32(value));
  }
  return count;
}

// The first pass: the offsets of the blanks that end tokens from `at` on, up to the first byte
// that is no blank, digit or minus, or a minus inside a token. Returns how many it found.
CHECKER_AVX2_TARGET std::size_t find_token_ends(std::span<const unsigned char> block,
                                                std::size_t at, std::size_t wanted,
                                                TokenEnds& ends) {
  std::size_t found = 0;
  std::uint64_t after_token = 0;  // 1 when the byte before the chunk was a token's
  for (std::size_t base = at; base < block.size() && found < wanted; base += kChunk) {
    const unsigned char* chunk = block.data() + base;
    // The block's last bytes are copied out, followed by bytes that are no token's: a token
    // that meets the block's end has no ending blank and does not count.
    alignas(32) unsigned char tail[kChunk];
    const bool last = block.size() - base <= kChunk;
    if (last) {
      std::memset(tail, 0, kChunk);
      std::memcpy(tail, chunk, block.size() - base);
      chunk = tail;
    }
    const ChunkMasks masks = classify(chunk);
    const std::uint64_t in_token = ~masks.blank;
    const std::uint64_t before = (in_token << 1) | after_token;
    after_token = in_token >> 63;
    const std::uint64_t starts = in_token & ~before;
    std::uint64_t end_bits = masks.blank & before;
    const std::uint64_t odd = ~(masks.blank | masks.digit | masks.minus) | (masks.minus & ~starts);
    // Everything from an odd byte on is left to the general reader.
    if (odd != 0) end_bits &= _blsmsk_u64(odd) >> 1;
    found = flatten(end_bits, static_cast<std::uint32_t>(base), ends.data(), found);
    if (odd != 0 || last) break;
  }
  return found;
}

// The smallest magnitude of each digit count without a leading zero (a lone 0 is plain).
constexpr std::uint32_t kLeastOfCount[10] = {0,     0,      10,      100,      1000,
                                             10000, 100000, 1000000, 10000000, 100000000};

// Checks a token by its length, sign and magnitude, and gives its value: one to nine digits,
// and no leading zero, which shows as a magnitude below the least of its digit count.
inline bool plain_value(std::uint32_t length, bool negative, std::uint32_t magnitude,
                        std::int32_t& value) {
  const std::uint32_t count = length - (negative ? 1u : 0u);
  value = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
  return count - 1 < 9 && magnitude >= kLeastOfCount[count];
}

CHECKER_AVX2_TARGET inline __m128i load16(const unsigned char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Two tokens, one per 128-bit lane, from the 16 bytes before each one's end: their magnitudes
// as [high 8 digits times 10^8, low 8 digits, 0, 0] in 32-bit lanes 0-3 and 4-7, their signs
// (1 in the 64-bit half that holds a minus), the bits of their bytes (bits 0-15 the first, 16-31
// the second) and of their minus signs, and `odd`, not 0 when either is no plain token. A
// token's bytes are those after the last blank; with none, it is 16 bytes or longer.
struct TwinTokens {
  __m256i halves;
  __m256i signs;
  std::uint32_t token_bits;
  std::uint32_t minus_bits;
  std::uint32_t odd;
};

CHECKER_AVX2_TARGET inline TwinTokens twin_tokens(const unsigned char* block, std::uint32_t end0,
                                                  std::uint32_t end1) {
  const __m256i bytes =
      _mm256_set_m128i(load16(block + end1 - kWindow), load16(block + end0 - kWindow));
  // Each blank smeared toward the lane's start: what is left after the last blank is the token.
  __m256i past = blank_bytes(bytes);
  past = _mm256_or_si256(past, _mm256_srli_si256(past, 1));
  past = _mm256_or_si256(past, _mm256_srli_si256(past, 2));
  past = _mm256_or_si256(past, _mm256_srli_si256(past, 4));
  past = _mm256_or_si256(past, _mm256_srli_si256(past, 8));
  const __m256i minus = _mm256_andnot_si256(past, _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('-')));
  const __m256i not_digit = _mm256_or_si256(past, minus);
  const __m256i values = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
  const __m256i digits = _mm256_andnot_si256(not_digit, values);
  // A leading zero: a 0 after the token's start or its sign, with a digit after it.
  const __m256i zero =
      _mm256_andnot_si256(not_digit, _mm256_cmpeq_epi8(values, _mm256_setzero_si256()));
  const __m256i digit = _mm256_xor_si256(not_digit, _mm256_set1_epi8(-1));
  const __m256i leading_zero = _mm256_and_si256(
      _mm256_srli_si256(digit, 1), _mm256_and_si256(zero, _mm256_slli_si256(not_digit, 1)));
  // Neighbours joined by multiply-adds: 2, 4, then 8 digits a lane.
  const __m256i twos = _mm256_maddubs_epi16(digits, _mm256_set1_epi16(0x010A));
  const __m256i fours = _mm256_madd_epi16(twos, _mm256_set1_epi32(0x00010064));
  const __m256i eights =
      _mm256_madd_epi16(_mm256_packus_epi32(fours, fours), _mm256_set1_epi32(0x00012710));
  const auto digit_bits = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(not_digit));
  // Ten digits or more reach byte 6; a token with no digit has none in byte 15.
  constexpr std::uint32_t kTenthDigit = (1u << 6) | (1u << 22);
  constexpr std::uint32_t kLastByte = (1u << 15) | (1u << 31);
  return {_mm256_mullo_epi32(eights, _mm256_setr_epi32(100000000, 1, 0, 0, 100000000, 1, 0, 0)),
          _mm256_sad_epu8(_mm256_and_si256(minus, _mm256_set1_epi8(1)), _mm256_setzero_si256()),
          ~static_cast<std::uint32_t>(_mm256_movemask_epi8(past)),
          static_cast<std::uint32_t>(_mm256_movemask_epi8(minus)),
          (digit_bits & kTenthDigit) | (~digit_bits & kLastByte) |
              static_cast<std::uint32_t>(_mm256_movemask_epi8(leading_zero))};
}

CHECKER_AVX2_TARGET inline std::uint32_t popcount16(std::uint32_t bits) {
  return static_cast<std::uint32_t>(_mm_popcnt_u32(bits));
}

// The second pass over four pairs at once: their magnitudes and signs joined into one vector
// of the four first values and the four second ones. False, with nothing stored, when any of
// them is no plain token.
CHECKER_AVX2_TARGET inline bool four_pairs(const unsigned char* block, const std::uint32_t* ends,
                                           std::size_t pair, PlainPairs& pairs) {
  TwinTokens twins[4];
  std::uint32_t odd = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    twins[i] = twin_tokens(block, ends[2 * i], ends[2 * i + 1]);
    odd |= twins[i].odd;
  }
  if (odd != 0) return false;
  // Lane 0 holds the first values of the four pairs, lane 1 the second.
  const __m256i magnitudes = _mm256_hadd_epi32(_mm256_hadd_epi32(twins[0].halves, twins[1].halves),
                                               _mm256_hadd_epi32(twins[2].halves, twins[3].halves));
  const __m256i negative = _mm256_sub_epi32(
      _mm256_setzero_si256(), _mm256_hadd_epi32(_mm256_hadd_epi32(twins[0].signs, twins[1].signs),
                                                _mm256_hadd_epi32(twins[2].signs, twins[3].signs)));
  const __m256i values = _mm256_sub_epi32(_mm256_xor_si256(magnitudes, negative), negative);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs.firsts.data() + pair),
                   _mm256_castsi256_si128(values));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs.seconds.data() + pair),
                   _mm256_extracti128_si256(values, 1));
  const __m256i all_ends = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ends));
  const __m256i second_ends =
      _mm256_permutevar8x32_epi32(all_ends, _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs.ends.data() + pair),
                   _mm256_castsi256_si128(second_ends));
  return true;
}

CHECKER_AVX2_TARGET inline bool one_pair(const unsigned char* block, const std::uint32_t* ends,
                                         std::size_t pair, PlainPairs& pairs) {
  const TwinTokens twin = twin_tokens(block, ends[0], ends[1]);
  const __m256i joined = _mm256_hadd_epi32(twin.halves, twin.halves);
  pairs.ends[pair] = ends[1];
  // Both always, so that the compiler needs no branch between them.
  const bool first_plain =
      plain_value(popcount16(twin.token_bits & 0xFFFFu), (twin.minus_bits & 0xFFFFu) != 0,
                  static_cast<std::uint32_t>(_mm256_extract_epi32(joined, 0)), pairs.firsts[pair]);
  const bool second_plain =
      plain_value(popcount16(twin.token_bits >> 16), (twin.minus_bits >> 16) != 0,
                  static_cast<std::uint32_t>(_mm256_extract_epi32(joined, 4)), pairs.seconds[pair]);
  return first_plain && second_plain;
}

// A token that ends within 16 bytes of where the scan began, whose window would reach before
// it: read byte by byte, no further back than `at`.
inline bool near_start_value(const unsigned char* block, std::size_t at, std::uint32_t end,
                             std::int32_t& value) {
  std::uint32_t start = end;
  while (start > at && end - start < kWindow && block[start - 1] != ' ' &&
         block[start - 1] != '\t' && block[start - 1] != '\n' && block[start - 1] != '\r') {
    --start;
  }
  const bool negative = block[start] == '-';
  std::uint32_t magnitude = 0;
  for (std::uint32_t i = start + (negative ? 1u : 0u); i < end; ++i) {
    magnitude = magnitude * 10 + (block[i] - std::uint32_t{'0'});
  }
  return plain_value(end - start, negative, magnitude, value);
}

}  // namespace

CHECKER_AVX2_TARGET std::size_t scan_plain_pairs_avx2(std::span<const unsigned char> block,
                                                      std::size_t at, std::size_t most,
                                                      PlainPairs& pairs) {
  most = std::min(most, PlainPairs::kMostPairs);
  TokenEnds ends;
  const std::size_t count = std::min(find_token_ends(block, at, 2 * most, ends) / 2, most);
  const unsigned char* const bytes = block.data();
  std::size_t pair = 0;
  for (; pair < count && ends[2 * pair] < at + kWindow; ++pair) {
    pairs.ends[pair] = ends[2 * pair + 1];
    if (!near_start_value(bytes, at, ends[2 * pair], pairs.firsts[pair]) ||
        !near_start_value(bytes, at, ends[2 * pair + 1], pairs.seconds[pair])) {
      return pair;
    }
  }
  for (; pair + 4 <= count; pair += 4) {
    if (!four_pairs(bytes, ends.data() + 2 * pair, pair, pairs)) break;
  }
  for (; pair < count; ++pair) {
    if (!one_pair(bytes, ends.data() + 2 * pair, pair, pairs)) return pair;
  }
  return count;
}

}  // namespace checker

#endif
