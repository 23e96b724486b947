#include "board/demultiplex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kx {
namespace {

// Sample (scan s, channel c) is written as 1000 x c + s, so every block after the
// reorder counts up from its channel's thousand. Scan counts below, at and above a
// multiple of the channel count, and below its square.
TEST(Demultiplex, GivesEachChannelItsBlockInScanOrder) {
  for (const size_t channels : {1u, 2u, 3u, 7u, 16u}) {
    for (const size_t scans : {1u, 5u, 64u, 256u, 263u, 1000u}) {
      std::vector<int16_t> raw;
      for (size_t s = 0; s < scans; ++s)
        for (size_t c = 0; c < channels; ++c) raw.push_back(static_cast<int16_t>(1000 * c + s));
      Demultiplex(raw, channels);
      std::vector<int16_t> expected;
      for (size_t c = 0; c < channels; ++c)
        for (size_t s = 0; s < scans; ++s) expected.push_back(static_cast<int16_t>(1000 * c + s));
      EXPECT_EQ(raw, expected) << channels << " channels, " << scans << " scans";
    }
  }
}

}  // namespace
}  // namespace kx
