#include "sim/sine_fill.h"

#include <array>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kx::sim {

namespace {

constexpr int kSineSteps = 4096;

// One step more than the period: a fraction that rounds up to 1 (the phase of a sample a
// hair before a whole period) reads the last entry and adds nothing from the one beyond.
const std::array<double, kSineSteps + 2>& SineTable() {
  static const auto table = [] {
    std::array<double, kSineSteps + 2> t{};
    for (int i = 0; i <= kSineSteps; ++i) t[i] = std::sin(2.0 * std::numbers::pi * i / kSineSteps);
    t[kSineSteps + 1] = t[kSineSteps];
    return t;
  }();
  return table;
}

double Sample(double offset, double amplitude, double frequency, double phase, Nanos at) {
  return offset + amplitude * SineOfFraction(FractionOf(frequency * Seconds(at) + phase));
}

#if defined(__SSE2__)

// floor() of two doubles. Below 2^52 in magnitude, adding and taking away 2^52 with x's
// sign rounds x to a whole number, which is one too many where it rounded up; from 2^52
// on (and for infinities) every double is whole already. A NaN stays one.
__m128d Floor(__m128d x) {
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128d whole = _mm_set1_pd(4503599627370496.0);  // 2^52
  const __m128d magnitude = _mm_andnot_pd(sign, x);
  const __m128d shift = _mm_or_pd(whole, _mm_and_pd(sign, x));
  const __m128d rounded = _mm_sub_pd(_mm_add_pd(x, shift), shift);
  const __m128d floor = _mm_sub_pd(rounded, _mm_and_pd(_mm_cmpgt_pd(rounded, x), _mm_set1_pd(1.0)));
  const __m128d large = _mm_cmpge_pd(magnitude, whole);
  return _mm_or_pd(_mm_and_pd(large, x), _mm_andnot_pd(large, floor));
}

// Quantiser::code of two values, as 32-bit integers in the low half.
__m128i Codes(__m128d volts, const Quantiser& q) {
  const __m128d x = _mm_mul_pd(volts, _mm_set1_pd(q.codesPerVolt()));
  const __m128d round = _mm_set1_pd(6755399441055744.0);
  const __m128d inside = _mm_sub_pd(_mm_add_pd(x, round), round);
  const __m128d low = _mm_set1_pd(q.lowest());
  const __m128d high = _mm_set1_pd(q.highest());
  const __m128d atLeastLow = _mm_cmpge_pd(x, low);
  const __m128d aboveHigh = _mm_cmpgt_pd(x, high);
  const __m128d nan = _mm_cmpunord_pd(x, x);
  const __m128d kept = _mm_or_pd(_mm_and_pd(aboveHigh, high), _mm_andnot_pd(aboveHigh, inside));
  const __m128d below = _mm_andnot_pd(nan, low);
  return _mm_cvttpd_epi32(
      _mm_or_pd(_mm_and_pd(atLeastLow, kept), _mm_andnot_pd(atLeastLow, below)));
}

#endif

}  // namespace

double FractionOf(double cycles) { return cycles - std::floor(cycles); }

double SineOfFraction(double f) {
  const double x = f * kSineSteps;
  const int i = static_cast<int>(x);
  const auto& t = SineTable();
  return t[i] + (x - i) * (t[i + 1] - t[i]);
}

void WriteSine(double offset, double amplitude, double frequency, double phase, Nanos first,
               Nanos step, int16_t* out, size_t n, size_t stride, const Quantiser& q) {
  size_t i = 0;
#if defined(__SSE2__)
  const double* t = SineTable().data();
  const __m128d steps = _mm_set1_pd(kSineSteps);
  for (; i + 2 <= n; i += 2) {
    const Nanos at = first + static_cast<Nanos>(i) * step;
    const __m128d seconds = _mm_mul_pd(
        _mm_set_pd(static_cast<double>(at + step), static_cast<double>(at)), _mm_set1_pd(1e-9));
    const __m128d cycles =
        _mm_add_pd(_mm_mul_pd(_mm_set1_pd(frequency), seconds), _mm_set1_pd(phase));
    const __m128d x = _mm_mul_pd(_mm_sub_pd(cycles, Floor(cycles)), steps);
    const __m128i index = _mm_cvttpd_epi32(x);
    const int i0 = _mm_cvtsi128_si32(index);
    const int i1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(index, 1));
    const __m128d below = _mm_set_pd(t[i1], t[i0]);
    const __m128d above = _mm_set_pd(t[i1 + 1], t[i0 + 1]);
    const __m128d part = _mm_sub_pd(x, _mm_cvtepi32_pd(index));
    const __m128d sine = _mm_add_pd(below, _mm_mul_pd(part, _mm_sub_pd(above, below)));
    const __m128d volts = _mm_add_pd(_mm_set1_pd(offset), _mm_mul_pd(_mm_set1_pd(amplitude), sine));
    const __m128i codes = Codes(volts, q);
    out[i * stride] = static_cast<int16_t>(_mm_cvtsi128_si32(codes));
    out[(i + 1) * stride] = static_cast<int16_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(codes, 1)));
  }
#endif
  for (; i < n; ++i) {
    const Nanos at = first + static_cast<Nanos>(i) * step;
    out[i * stride] = q.code(Sample(offset, amplitude, frequency, phase, at));
  }
}

}  // namespace kx::sim
