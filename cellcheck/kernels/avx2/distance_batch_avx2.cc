// The check's batch measures eight pairs to a vector.
#include "cellcheck/kernels/distance_batch.h"

#if CHECKER_AVX2_KERNELS

#include <immintrin.h>

namespace cellcheck {
namespace {

// Wrapping 32-bit arithmetic, as in cell_distance: the vector adds and low multiplies wrap.
CHECKER_AVX2_TARGET inline __m256i square(__m256i a) { return _mm256_mullo_epi32(a, a); }

}  // namespace

// Each round measures eight pairs, stores their distances, then tests order and bound, leaving at
// the first round with a failing lane. The store comes before the test, so the distance of the
// pair it stops at is already in the array, while later rounds are never written.
CHECKER_AVX2_TARGET std::size_t cell_distances_avx2(const Grid& grid, const std::int32_t* xs,
                                                    const std::int32_t* ys, std::size_t count,
                                                    std::int32_t last, std::int32_t bound,
                                                    std::int32_t* distances) {
  const __m256i width = _mm256_set1_epi32(grid.cell_width);
  const __m256i height = _mm256_set1_epi32(grid.cell_height);
  const __m256i centre_x = _mm256_set1_epi32(grid.centre_x);
  const __m256i centre_y = _mm256_set1_epi32(grid.centre_y);
  const __m256i centre_cell_x = _mm256_set1_epi32(grid.centre_cell_x);
  const __m256i centre_cell_y = _mm256_set1_epi32(grid.centre_cell_y);
  const __m256i most = _mm256_set1_epi32(bound);
  // Each lane's distance before it: the vector turned by one lane, the last of the one before in
  // its first.
  const __m256i turn = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
  __m256i before_first = _mm256_set1_epi32(last);
  // The last round still loads and stores eight full lanes: with count 9 it touches elements 8 to
  // 15, which is why the arrays need the rounded-up length.
  for (std::size_t i = 0; i < count; i += kDistancesAtOnce) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(xs + i));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ys + i));
    const __m256i left = square(_mm256_sub_epi32(x, centre_x));
    const __m256i right = square(_mm256_sub_epi32(_mm256_add_epi32(x, width), centre_x));
    const __m256i bottom = square(_mm256_sub_epi32(y, centre_y));
    const __m256i top = square(_mm256_sub_epi32(_mm256_add_epi32(y, height), centre_y));
    // The nearest of the four corners.
    __m256i d = _mm256_min_epi32(
        _mm256_min_epi32(_mm256_add_epi32(left, bottom), _mm256_add_epi32(right, bottom)),
        _mm256_min_epi32(_mm256_add_epi32(right, top), _mm256_add_epi32(left, top)));
    // In the centre's column or row, the nearest edge instead; in the centre's cell, 0.
    const __m256i in_column = _mm256_cmpeq_epi32(x, centre_cell_x);
    const __m256i in_row = _mm256_cmpeq_epi32(y, centre_cell_y);
    // In the centre's cell both masks are set: the row's blend then overwrites the column's, and
    // the andnot after them clears the lane to 0, so it has to come last.
    d = _mm256_blendv_epi8(d, _mm256_min_epi32(bottom, top), in_column);
    d = _mm256_blendv_epi8(d, _mm256_min_epi32(left, right), in_row);
    d = _mm256_andnot_si256(_mm256_and_si256(in_column, in_row), d);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(distances + i), d);

    // With last 1 and distances 1, 1, 4, 4, 9, 9, 16, 16, this gives 1, 1, 1, 4, 4, 9, 9, 16.
    const __m256i before =
        _mm256_blend_epi32(_mm256_permutevar8x32_epi32(d, turn), before_first, 0x01);
    // Both comparisons are strict and signed, so a distance equal to its predecessor or to the
    // bound passes.
    const __m256i unsound =
        _mm256_or_si256(_mm256_cmpgt_epi32(before, d), _mm256_cmpgt_epi32(d, most));
    auto lanes = static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(unsound)));
    // Drops the lanes past the last pair, whose values must not stop the batch: 9 pairs leave one
    // in the second round, mask 1. The condition also keeps the shift below 8, as shifting by 32
    // or more would be undefined.
    if (count - i < kDistancesAtOnce) lanes &= (1u << (count - i)) - 1;
    if (lanes != 0) return i + static_cast<std::size_t>(__builtin_ctz(lanes));
    // Carries lane 7 into the next round, so order is checked across the boundary between rounds
    // too.
    before_first = _mm256_permutevar8x32_epi32(d, _mm256_set1_epi32(7));
  }
  return count;
}

CHECKER_AVX2_TARGET void group_keys_avx2(const std::int32_t* xs, const std::int32_t* ys,
                                         std::size_t count, std::uint32_t a, std::uint32_t b,
                                         std::uint64_t* keys, std::uint32_t* hashes) {
  // The low 32 bits of a product are the same for signed and unsigned factors, so the signed casts
  // leave the hash unchanged.
  const __m256i multiplier_x = _mm256_set1_epi32(static_cast<int>(a));
  const __m256i multiplier_y = _mm256_set1_epi32(static_cast<int>(b));
  for (std::size_t i = 0; i < count; i += kDistancesAtOnce) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(xs + i));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ys + i));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(hashes + i),
        _mm256_add_epi32(_mm256_mullo_epi32(x, multiplier_x), _mm256_mullo_epi32(y, multiplier_y)));
    // y then x in each 64-bit half: pairs 0, 1, 4, 5 and 2, 3, 6, 7.
    const __m256i low = _mm256_unpacklo_epi32(y, x);
    const __m256i high = _mm256_unpackhi_epi32(y, x);
    // The unpacks work within 128-bit halves, so joining both low halves (0x20) restores pairs 0
    // to 3, and both high halves (0x31) pairs 4 to 7.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys + i),
                        _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys + i + 4),
                        _mm256_permute2x128_si256(low, high, 0x31));
  }
}

}  // namespace cellcheck

#endif
