#include "board/scale_codes.h"

#include <cstddef>

#include "board/shared_work.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kx {

namespace {

// Codes that make handing a share to one of the pool's threads worth it: half a megabyte
// of volts, whose first writes fault its pages in.
constexpr size_t kCodesPerThread = size_t{1} << 16;

void ScaleRange(std::span<const int16_t> raw, double codesPerVolt, double gainAdjust, double offset,
                std::span<double> volts) {
  const size_t n = volts.size();
  size_t j = 0;
#if defined(__SSE2__)
  // Eight codes widened to 32 bits (each copied into the upper half, then shifted down
  // with its sign), converted two by two: the IEEE division, product and sum of packed
  // doubles round exactly as the scalar ones do.
  const __m128d d = _mm_set1_pd(codesPerVolt);
  const __m128d g = _mm_set1_pd(gainAdjust);
  const __m128d o = _mm_set1_pd(offset);
  auto scale = [&](__m128i pair, double* out) {
    _mm_storeu_pd(out, _mm_add_pd(_mm_mul_pd(_mm_div_pd(_mm_cvtepi32_pd(pair), d), g), o));
  };
  for (; j + 8 <= n; j += 8) {
    const __m128i codes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(raw.data() + j));
    const __m128i low = _mm_srai_epi32(_mm_unpacklo_epi16(codes, codes), 16);
    const __m128i high = _mm_srai_epi32(_mm_unpackhi_epi16(codes, codes), 16);
    scale(low, volts.data() + j);
    scale(_mm_shuffle_epi32(low, 0xEE), volts.data() + j + 2);
    scale(high, volts.data() + j + 4);
    scale(_mm_shuffle_epi32(high, 0xEE), volts.data() + j + 6);
  }
#endif
  for (; j < n; ++j) volts[j] = raw[j] / codesPerVolt * gainAdjust + offset;
}

}  // namespace

// Each element is computed alone, so the threads of a large scaling write exactly what one
// would; each also brings in the pages of the volts it writes, on its first write.
void ScaleCodes(std::span<const int16_t> raw, double codesPerVolt, double gainAdjust, double offset,
                std::span<double> volts) {
  ShareOut(volts.size(), 8, kCodesPerThread, [&](size_t begin, size_t end) {
    ScaleRange(raw.subspan(begin), codesPerVolt, gainAdjust, offset,
               volts.subspan(begin, end - begin));
  });
}

}  // namespace kx
