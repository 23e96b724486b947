#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/sine_fill.h"

namespace kx::sim {
namespace {

// Every code that the paired writer puts down is the one its sample computed alone gets,
// whatever the phase, the range, the instants and the count.
TEST(SimSineFill, EachCodeIsTheOneItsSampleAloneGets) {
  const struct {
    double offset, amplitude, frequency, phase;
    Nanos first, step;
    double gain;
    size_t n;
  } cases[] = {
      {0, 5, 10, 0, 0, 10'000, 1, 4097},                   // the built-in board's first input
      {-1.25, 3, 1234, 0.125, 7, 3'333, 2, 1001},          // an odd count ends one at a time
      {0, 2, 1e6, 0, 0, 1'000, 1, 512},                    // every sample on a whole period
      {0.5, 4, 50, -0.75, 0, 20'000, 1, 600},              // a phase below zero
      {0, 1, 25, -1e-20, 0, 40'000'000, 1, 64},            // a fraction that rounds up to 1
      {0, 50, 77, 0, 0, 1'300, 1, 800},                    // clipped at both ends
      {0, 0.01, 3.5, 0.3, int64_t{1} << 50, 997, 8, 700},  // far into board time
  };
  for (const auto& c : cases) {
    const Quantiser q(16, c.gain);
    const size_t stride = 3;
    std::vector<int16_t> out(c.n * stride, 99);
    WriteSine(c.offset, c.amplitude, c.frequency, c.phase, c.first, c.step, out.data(), c.n, stride,
              q);
    for (size_t i = 0; i < c.n; ++i) {
      const double seconds = static_cast<double>(c.first + static_cast<Nanos>(i) * c.step) * 1e-9;
      const double volts =
          c.offset + c.amplitude * SineOfFraction(FractionOf(c.frequency * seconds + c.phase));
      ASSERT_EQ(out[i * stride], q.code(volts)) << "sample " << i << " at " << c.frequency << " Hz";
      ASSERT_EQ(out[i * stride + 1], 99) << "only every stride-th code is written";
    }
  }
}

}  // namespace
}  // namespace kx::sim
