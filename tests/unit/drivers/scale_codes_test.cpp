#include "board/scale_codes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace kx {
namespace {

// Every 16-bit code, at lengths that end inside and on a block of eight, against the
// formula one sample at a time, bit for bit (so a fused or reciprocal shortcut, which
// rounds differently, would show), for the scales the two drivers use; the longest,
// every code many times over, is scaled on several threads.
TEST(ScaleCodes, MatchesTheScalarFormulaBitForBit) {
  std::vector<int16_t> raw;
  for (int copy = 0; copy < 24; ++copy)
    for (int32_t c = -32768; c <= 32767; ++c) raw.push_back(static_cast<int16_t>(c));
  struct Scale {
    double codesPerVolt, gainAdjust, offset;
  };
  for (const Scale s : {Scale{1000.0, 1.0, 0.0}, Scale{3276.8, 1.0, 0.0},
                        Scale{204.8 * 3, 0.999, -0.25}, Scale{65536.0 / 20.0 * 100, 1.0, 1e-3}}) {
    for (const size_t n :
         {size_t{0}, size_t{7}, size_t{8}, size_t{13}, size_t{65536}, raw.size() - 3}) {
      std::vector<double> volts(n);
      ScaleCodes(raw, s.codesPerVolt, s.gainAdjust, s.offset, volts);
      for (size_t j = 0; j < n; ++j) {
        const double expected = raw[j] / s.codesPerVolt * s.gainAdjust + s.offset;
        ASSERT_EQ(std::bit_cast<uint64_t>(volts[j]), std::bit_cast<uint64_t>(expected))
            << "code " << raw[j] << ", " << s.codesPerVolt << " codes per volt";
      }
    }
  }
}

}  // namespace
}  // namespace kx
