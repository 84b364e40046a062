// The check's batch measures eight pairs to a vector.
#include "cellcheck/kernels/distance_batch.h"

#if CHECKER_AVX2_KERNELS

#include <immintrin.h>

namespace cellcheck {
namespace {

// Wrapping 32-bit arithmetic, as in cell_distance: the vector adds and low multiplies wrap.
CHECKER_AVX2_TARGET inline __m256i square(__m256i a) { return _mm256_mullo_epi32(a, a); }

}  // namespace

CHECKER_AVX2_TARGET void cell_distances_avx2(const Grid& grid, const std::int32_t* xs,
                                             const std::int32_t* ys, std::size_t count,
                                             std::int32_t* distances) {
  const __m256i width = _mm256_set1_epi32(grid.cell_width);
  const __m256i height = _mm256_set1_epi32(grid.cell_height);
  const __m256i centre_x = _mm256_set1_epi32(grid.centre_x);
  const __m256i centre_y = _mm256_set1_epi32(grid.centre_y);
  const __m256i centre_cell_x = _mm256_set1_epi32(grid.centre_cell_x);
  const __m256i centre_cell_y = _mm256_set1_epi32(grid.centre_cell_y);
  for (std::size_t i = 0; i < count; i += 8) {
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
    d = _mm256_blendv_epi8(d, _mm256_min_epi32(bottom, top), in_column);
    d = _mm256_blendv_epi8(d, _mm256_min_epi32(left, right), in_row);
    d = _mm256_andnot_si256(_mm256_and_si256(in_column, in_row), d);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(distances + i), d);
  }
}

CHECKER_AVX2_TARGET bool repeats_within_avx2(const std::int32_t* xs, const std::int32_t* ys,
                                             std::size_t count) {
  constexpr std::size_t kVectors = kMostCompared / 8;
  __m256i vector_x[kVectors];
  __m256i vector_y[kVectors];
  for (std::size_t v = 0; v < kVectors; ++v) {
    vector_x[v] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(xs + 8 * v));
    vector_y[v] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ys + 8 * v));
  }
  // Each pair against every pair of the run, only those before it counting: no branch but the
  // loops', whose counts stay the same through the run.
  const std::size_t vectors = (count + 7) / 8;
  std::uint64_t repeats = 0;
  for (std::size_t k = 1; k < count; ++k) {
    const __m256i x = _mm256_set1_epi32(xs[k]);
    const __m256i y = _mm256_set1_epi32(ys[k]);
    std::uint64_t equal = 0;
    for (std::size_t v = 0; v < vectors; ++v) {
      const __m256i same =
          _mm256_and_si256(_mm256_cmpeq_epi32(vector_x[v], x), _mm256_cmpeq_epi32(vector_y[v], y));
      equal |=
          std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(same)))}
          << (8 * v);
    }
    repeats |= equal & ((std::uint64_t{1} << k) - 1);
  }
  return repeats != 0;
}

}  // namespace cellcheck

#endif
