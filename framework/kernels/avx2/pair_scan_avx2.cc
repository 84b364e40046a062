// The AVX2 pair scan, in two passes over a stretch of the block: first every 64 bytes are
// classified into bit masks (blank, digit, minus) and the ends of tokens flattened into offsets;
// then, four pairs at a time, the 16 bytes before each token's end are loaded with the token
// right-aligned in them, its digits found as those after the last byte that is none, and
// converted by multiply-adds, eight tokens at once. The second pass serves the AVX-512 scan too.
#include "framework/kernels/pair_scan.h"

#if CHECKER_AVX2_KERNELS

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "framework/kernels/avx2/token_ends.h"
#include "framework/text/char_set.h"
#include "framework/text/token_scan.h"

namespace checker {
namespace wide_scan {
namespace {

// The bytes loaded before a token's end: the longest plain token.
constexpr std::uint32_t kWindow = kMostPlainBytes;
static_assert(kWindow == 16, "a token's window is one 128-bit lane");

CHECKER_AVX2_TARGET inline std::uint64_t bits_of(__m256i low, __m256i high) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
         (std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32);
}

struct ChunkMasks {
  std::uint64_t blank;
  std::uint64_t digit;
  std::uint64_t minus;
};

CHECKER_AVX2_TARGET inline __m256i blank_bytes(__m256i bytes) {
  const __m256i table = _mm256_broadcastsi128_si256(
      _mm_load_si128(reinterpret_cast<const __m128i*>(kBlankByLowNibble.data())));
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

// For each byte of a 64-bit mask (its position) and each value of it, the offsets of its set
// bits in the mask, then zeros: a byte's offsets come with its position's eight added already.
constexpr std::array<std::array<std::array<std::uint8_t, 8>, 256>, 8> bit_offsets() {
  std::array<std::array<std::array<std::uint8_t, 8>, 256>, 8> table{};
  for (unsigned position = 0; position < 8; ++position) {
    for (unsigned value = 0; value < 256; ++value) {
      unsigned count = 0;
      for (unsigned bit = 0; bit < 8; ++bit) {
        if ((value >> bit) & 1u) {
          table[position][value][count++] = static_cast<std::uint8_t>(8 * position + bit);
        }
      }
    }
  }
  return table;
}
alignas(64) constexpr std::array<std::array<std::array<std::uint8_t, 8>, 256>, 8> kBitOffsets =
    bit_offsets();

// The offsets of the set bits, a byte of the mask at a time: a table gives a byte's offsets,
// eight are written whatever its count, and the count moves on by its population. No branch
// depends on the bits. The bytes are read back from memory, one load each, where taking them
// out of a register costs two operations (byte k of the stored mask holds its bits 8k to 8k + 7:
// the processor is little-endian).
CHECKER_AVX2_TARGET inline std::size_t flatten_dense(std::uint64_t bits, std::uint32_t base,
                                                     std::uint32_t* out, std::size_t count) {
  volatile std::uint64_t held = bits;
  const auto* const bytes = reinterpret_cast<const volatile unsigned char*>(&held);
  const __m256i offset = _mm256_set1_epi32(static_cast<int>(base));
#pragma GCC unroll 8
  for (unsigned byte = 0; byte < 8; ++byte) {
    const unsigned value = bytes[byte];
    const __m256i offsets = _mm256_cvtepu8_epi32(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kBitOffsets[byte][value].data())));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + count), _mm256_add_epi32(offsets, offset));
    count += static_cast<std::size_t>(_mm_popcnt_u32(value));
  }
  return count;
}

// The same a bit at a time, for masks of at most eight bits (outputs of long runs of blanks, and
// the chunks of fewer tokens in any output): four written whatever the count, and four more where
// it is above four. A loop over the count was mispredicted wherever the chunks' counts vary; eight
// written always cost the outputs of long runs of blanks, whose chunks end at most four tokens.
CHECKER_AVX2_TARGET inline std::size_t flatten_sparse(std::uint64_t bits, std::uint32_t base,
                                                      std::uint32_t* out, std::size_t count) {
  const auto total = static_cast<std::size_t>(_mm_popcnt_u64(bits));
  std::uint32_t* const at = out + count;
#pragma GCC unroll 4
  for (std::size_t i = 0; i < 4; ++i) {
    at[i] = base + static_cast<std::uint32_t>(_tzcnt_u64(bits));
    bits = _blsr_u64(bits);
  }
  if (total > 4) {
#pragma GCC unroll 4
    for (std::size_t i = 4; i < 8; ++i) {
      at[i] = base + static_cast<std::uint32_t>(_tzcnt_u64(bits));
      bits = _blsr_u64(bits);
    }
  }
  return count + total;
}

// One chunk of the first pass: its ends flattened after the `found` before; true where it holds
// an odd byte, after which nothing more is looked at.
CHECKER_AVX2_TARGET inline bool chunk_ends(const unsigned char* chunk, std::uint32_t base,
                                           std::uint64_t& after_token, TokenEnds& ends,
                                           std::size_t& found) {
  const ChunkMasks masks = classify(chunk);
  const auto [end_bits, odd] = chunk_token_ends(masks.blank, masks.digit, masks.minus, after_token);
  // Outputs of short tokens end many a chunk, those with long runs of blanks few; eight at most
  // go a bit at a time.
  if (_mm_popcnt_u64(end_bits) > 8) {
    found = flatten_dense(end_bits, base, ends.data(), found);
  } else if (end_bits != 0) {
    found = flatten_sparse(end_bits, base, ends.data(), found);
  }
  return odd;
}

// The first pass (token_ends.h), 64 bytes as two 32-byte halves. The chunks with bytes of the
// block after them are read in place; the last one, copied out, after the loop: a copy in the
// loop's body would make the compiler give up the constants it holds in registers there.
CHECKER_AVX2_TARGET std::size_t find_token_ends(std::span<const unsigned char> block,
                                                std::size_t at, std::size_t wanted,
                                                TokenEnds& ends) {
  std::size_t found = 0;
  std::uint64_t after_token = 0;  // 1 when the byte before the chunk was a token's
  std::size_t base = at;
  for (; base + kChunk < block.size() && found < wanted; base += kChunk) {
    if (chunk_ends(block.data() + base, static_cast<std::uint32_t>(base), after_token, ends,
                   found)) {
      return found;
    }
  }
  if (base < block.size() && found < wanted) {
    // The block's last bytes, followed by bytes that are no token's: a token that meets the
    // block's end has no ending blank and does not count.
    alignas(32) unsigned char tail[kChunk] = {};
    std::memcpy(tail, block.data() + base, block.size() - base);
    (void)chunk_ends(tail, static_cast<std::uint32_t>(base), after_token, ends, found);
  }
  return found;
}

CHECKER_AVX2_TARGET inline __m128i load16(const unsigned char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Two tokens, one per 128-bit lane, from the 16 bytes before each one's end. A token's digits
// are the bytes after the last one that is no digit (its sign or the blank before it: the first
// pass left nothing else there); with none, all 16 bytes are digits. Their magnitudes come as
// [high 8 digits, low 8 digits, the same again] in 32-bit lanes 0-3 and 4-7; `signs` holds, per
// 64-bit half, how many of its bytes are the minus sign of its token; `past` has a bit per byte
// (bits 0-15 the first token, 16-31 the second) for the bytes at or before the last non-digit.
struct TwinTokens {
  __m256i eights;
  __m256i signs;
  std::uint32_t past;
};

CHECKER_AVX2_TARGET inline TwinTokens twin_tokens(const unsigned char* block, std::uint32_t end0,
                                                  std::uint32_t end1) {
  const __m256i bytes =
      _mm256_set_m128i(load16(block + end1 - kWindow), load16(block + end0 - kWindow));
  const __m256i values = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
  // Blanks and the minus lie below '0': negative after the subtraction, unlike any digit. Bytes
  // before the blank that starts a token may be anything, and do not matter.
  const __m256i not_digit = _mm256_cmpgt_epi8(_mm256_setzero_si256(), values);
  // Each non-digit smeared toward the lane's start: what is left after the last one is digits.
  __m256i past = _mm256_or_si256(not_digit, _mm256_srli_si256(not_digit, 1));
  past = _mm256_or_si256(past, _mm256_srli_si256(past, 2));
  past = _mm256_or_si256(past, _mm256_srli_si256(past, 4));
  past = _mm256_or_si256(past, _mm256_srli_si256(past, 8));
  const __m256i last_not_digit = _mm256_andnot_si256(_mm256_srli_si256(past, 1), not_digit);
  const __m256i sign =
      _mm256_and_si256(last_not_digit, _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('-')));
  const __m256i digits = _mm256_andnot_si256(past, values);
  // Neighbours joined by multiply-adds: 2, 4, then 8 digits a lane.
  const __m256i twos = _mm256_maddubs_epi16(digits, _mm256_set1_epi16(0x010A));
  const __m256i fours = _mm256_madd_epi16(twos, _mm256_set1_epi32(0x00010064));
  const __m256i eights =
      _mm256_madd_epi16(_mm256_packus_epi32(fours, fours), _mm256_set1_epi32(0x00012710));
  return {eights,
          _mm256_sad_epu8(_mm256_and_si256(sign, _mm256_set1_epi8(1)), _mm256_setzero_si256()),
          static_cast<std::uint32_t>(_mm256_movemask_epi8(past))};
}

// The second pass over four pairs at once: their magnitudes and signs joined into one vector
// of the four first values and the four second ones. False, with nothing stored, when any of
// them is no plain token here: sixteen digits or none, or a value out of range (those of
// sixteen digits are then left to one_pair).
CHECKER_AVX2_TARGET inline bool four_pairs(const unsigned char* block, const std::uint32_t* ends,
                                           std::size_t pair, PlainPairs& pairs) {
  TwinTokens twins[4];
  std::uint32_t past = 0xFFFFFFFFu;
  std::uint32_t digit_last = 0xFFFFFFFFu;
  // A high half of eight digits above 21 is past the range whatever the low half.
  const __m256i most_high =
      _mm256_setr_epi32(21, 0x7FFFFFFF, 21, 0x7FFFFFFF, 21, 0x7FFFFFFF, 21, 0x7FFFFFFF);
  __m256i too_high = _mm256_setzero_si256();
  for (std::size_t i = 0; i < 4; ++i) {
    twins[i] = twin_tokens(block, ends[2 * i], ends[2 * i + 1]);
    past &= twins[i].past;
    digit_last &= ~twins[i].past;
    too_high = _mm256_or_si256(too_high, _mm256_cmpgt_epi32(twins[i].eights, most_high));
  }
  // Each token's first window byte is past its digits (at most 15), its last is a digit (one
  // at least).
  constexpr std::uint32_t kFirstBytes = (1u << 0) | (1u << 16);
  constexpr std::uint32_t kLastBytes = (1u << 15) | (1u << 31);
  if ((past & kFirstBytes) != kFirstBytes || (digit_last & kLastBytes) != kLastBytes ||
      _mm256_testz_si256(too_high, too_high) == 0) {
    return false;
  }
  // [high * 10^8 + low] of each token, then lane 0 holds the first values of the four pairs,
  // lane 1 the second.
  const __m256i scale = _mm256_setr_epi32(100000000, 1, 0, 0, 100000000, 1, 0, 0);
  const __m256i magnitudes =
      _mm256_hadd_epi32(_mm256_hadd_epi32(_mm256_mullo_epi32(twins[0].eights, scale),
                                          _mm256_mullo_epi32(twins[1].eights, scale)),
                        _mm256_hadd_epi32(_mm256_mullo_epi32(twins[2].eights, scale),
                                          _mm256_mullo_epi32(twins[3].eights, scale)));
  const __m256i negative = _mm256_sub_epi32(
      _mm256_setzero_si256(), _mm256_hadd_epi32(_mm256_hadd_epi32(twins[0].signs, twins[1].signs),
                                                _mm256_hadd_epi32(twins[2].signs, twins[3].signs)));
  // In range: the magnitude at most 2147483647, or 2147483648 after a minus sign.
  const __m256i limit = _mm256_sub_epi32(_mm256_set1_epi32(0x7FFFFFFF), negative);
  const __m256i in_range = _mm256_cmpeq_epi32(_mm256_max_epu32(magnitudes, limit), limit);
  if (_mm256_movemask_epi8(in_range) != -1) return false;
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

// Four tokens of at most seven digits (and a sign), one per 64-bit lane, from the 8 bytes before
// each one's end: as twin_tokens, with twice the tokens a vector. Their values (signed) come as
// [t0, t1, t0, t1 | t2, t3, t2, t3] in 32-bit lanes; `past` as in twin_tokens, a bit per byte.
struct QuadTokens {
  __m256i values;
  std::uint32_t past;
};

CHECKER_AVX2_TARGET inline std::uint64_t load8(const unsigned char* at) {
  std::uint64_t bytes = 0;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

CHECKER_AVX2_TARGET inline QuadTokens quad_tokens(const unsigned char* block,
                                                  const std::uint32_t* ends) {
  constexpr std::uint32_t kShort = 8;
  const __m256i bytes = _mm256_set_epi64x(static_cast<long long>(load8(block + ends[3] - kShort)),
                                          static_cast<long long>(load8(block + ends[2] - kShort)),
                                          static_cast<long long>(load8(block + ends[1] - kShort)),
                                          static_cast<long long>(load8(block + ends[0] - kShort)));
  const __m256i values = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
  const __m256i not_digit = _mm256_cmpgt_epi8(_mm256_setzero_si256(), values);
  __m256i past = _mm256_or_si256(not_digit, _mm256_srli_epi64(not_digit, 8));
  past = _mm256_or_si256(past, _mm256_srli_epi64(past, 16));
  past = _mm256_or_si256(past, _mm256_srli_epi64(past, 32));
  const __m256i last_not_digit = _mm256_andnot_si256(_mm256_srli_epi64(past, 8), not_digit);
  const __m256i sign =
      _mm256_and_si256(last_not_digit, _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('-')));
  const __m256i digits = _mm256_andnot_si256(past, values);
  const __m256i twos = _mm256_maddubs_epi16(digits, _mm256_set1_epi16(0x010A));
  const __m256i fours = _mm256_madd_epi16(twos, _mm256_set1_epi32(0x00010064));
  const __m256i magnitudes =
      _mm256_madd_epi16(_mm256_packus_epi32(fours, fours), _mm256_set1_epi32(0x00012710));
  // Per 64-bit lane, 1 for a minus sign; then in the magnitudes' order, and as 0 or -1.
  const __m256i signs =
      _mm256_sad_epu8(_mm256_and_si256(sign, _mm256_set1_epi8(1)), _mm256_setzero_si256());
  const __m256i negative = _mm256_sub_epi32(_mm256_setzero_si256(),
                                            _mm256_shuffle_epi32(signs, _MM_SHUFFLE(2, 0, 2, 0)));
  return {_mm256_sub_epi32(_mm256_xor_si256(magnitudes, negative), negative),
          static_cast<std::uint32_t>(_mm256_movemask_epi8(past))};
}

// Four pairs of short tokens at once, as four_pairs. False, with nothing stored, when any token
// has eight digits or more (the window shows no byte before its digits) or none.
CHECKER_AVX2_TARGET inline bool four_short_pairs(const unsigned char* block,
                                                 const std::uint32_t* ends, std::size_t pair,
                                                 PlainPairs& pairs) {
  const QuadTokens low = quad_tokens(block, ends);
  const QuadTokens high = quad_tokens(block, ends + 4);
  // Each window's first byte is past its digits, its last byte a digit.
  constexpr std::uint32_t kFirstBytes = 0x01010101u;
  constexpr std::uint32_t kLastBytes = 0x80808080u;
  const std::uint32_t past = low.past & high.past;
  const std::uint32_t digit_last = ~low.past & ~high.past;
  if ((past & kFirstBytes) != kFirstBytes || (digit_last & kLastBytes) != kLastBytes) return false;
  // [x0, y0, x0, y0 | x1, y1, ...] and [x2, y2, ... | x3, y3, ...] to [x0, x1, x2, x3], [y0..y3].
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 0, 4, 1, 5);
  const __m256i first_half = _mm256_permutevar8x32_epi32(low.values, order);
  const __m256i second_half = _mm256_permutevar8x32_epi32(high.values, order);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs.firsts.data() + pair),
                   _mm256_castsi256_si128(_mm256_unpacklo_epi64(first_half, second_half)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs.seconds.data() + pair),
                   _mm256_castsi256_si128(_mm256_unpackhi_epi64(first_half, second_half)));
  const __m256i all_ends = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ends));
  const __m256i second_ends =
      _mm256_permutevar8x32_epi32(all_ends, _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs.ends.data() + pair),
                   _mm256_castsi256_si128(second_ends));
  return true;
}

// One token that `end` ends, read byte by byte, no further back than `at`: after the first pass
// its bytes are digits and perhaps a leading minus. False when it is longer than a plain token,
// has no digit, or is out of range.
inline bool token_value(const unsigned char* block, std::size_t at, std::uint32_t end,
                        std::int32_t& value) {
  std::uint32_t start = end;
  while (start > at && end - start <= kWindow && !blank_set.contains(block[start - 1])) --start;
  if (end - start > kWindow) return false;
  const bool negative = block[start] == '-';
  const std::uint32_t digits = start + (negative ? 1u : 0u);
  if (digits == end) return false;
  std::uint64_t magnitude = 0;
  for (std::uint32_t i = digits; i < end; ++i) magnitude = magnitude * 10 + (block[i] - 48u);
  if (magnitude > std::uint64_t{2147483647} + (negative ? 1 : 0)) return false;
  const auto low = static_cast<std::uint32_t>(magnitude);
  value = static_cast<std::int32_t>(negative ? 0u - low : low);
  return true;
}

inline bool one_pair(const unsigned char* block, std::size_t at, const std::uint32_t* ends,
                     std::size_t pair, PlainPairs& pairs) {
  pairs.ends[pair] = ends[1];
  return token_value(block, at, ends[0], pairs.firsts[pair]) &&
         token_value(block, at, ends[1], pairs.seconds[pair]);
}

}  // namespace

CHECKER_AVX2_TARGET std::size_t take_plain_pairs(std::span<const unsigned char> block,
                                                 std::size_t at, std::size_t most, TokenEnds& ends,
                                                 std::size_t found, PlainPairs& pairs) {
  const std::size_t count = std::min(found / 2, most);
  const unsigned char* const bytes = block.data();
  std::size_t pair = 0;
  // A window may reach back past `at` when the byte there is a blank, the last byte before any
  // digit of a token after it; otherwise (at a block's start) tokens whose window would reach back
  // past it are read byte by byte.
  if (at < kWindow || !blank_set.contains(bytes[at])) {
    for (; pair < count && ends[2 * pair] <= at + kWindow; ++pair) {
      if (!one_pair(bytes, at, ends.data() + 2 * pair, pair, pairs)) return pair;
    }
  }
  // The last pairs, fewer than four, are taken four at a time too: the last pair's ends repeat
  // after them (the array has room), and only the pairs there are count.
  for (std::size_t extra = 2 * count; extra < 2 * count + 8 && count > pair; extra += 2) {
    ends[extra] = ends[2 * count - 2];
    ends[extra + 1] = ends[2 * count - 1];
  }
  // Outputs of short numbers take the short path, others the long one; each group tries first
  // the one the group before it took.
  bool short_first = true;
  for (; pair < count; pair += 4) {
    const std::uint32_t* const group = ends.data() + 2 * pair;
    bool taken = short_first && four_short_pairs(bytes, group, pair, pairs);
    if (!taken) {
      taken = four_pairs(bytes, group, pair, pairs);
      if (taken) {
        short_first = false;
      } else if (!short_first) {
        taken = four_short_pairs(bytes, group, pair, pairs);
        short_first = taken;
      }
    }
    if (taken) continue;
    // A token neither path takes (sixteen digits, out of range, none at all): the group a pair at
    // a time, up to the pair that is not plain.
    for (std::size_t one = pair; one < std::min(pair + 4, count); ++one) {
      if (!one_pair(bytes, at, ends.data() + 2 * one, one, pairs)) return one;
    }
  }
  return count;
}

}  // namespace wide_scan

CHECKER_AVX2_TARGET std::size_t scan_plain_pairs_avx2(std::span<const unsigned char> block,
                                                      std::size_t at, std::size_t most,
                                                      PlainPairs& pairs) {
  return wide_scan::scan_in_two_passes(wide_scan::find_token_ends, block, at, most, pairs);
}

}  // namespace checker

#endif
