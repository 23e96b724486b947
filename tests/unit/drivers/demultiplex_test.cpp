#include "script/demultiplex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kx {
namespace {

// Sample (scan s, channel c) is written as 100 x c + s, so every block after the reorder
// counts up from its channel's hundred.
TEST(Demultiplex, GivesEachChannelItsBlockInScanOrder) {
  for (const size_t channels : {1u, 2u, 3u, 7u, 16u}) {
    for (const size_t scans : {1u, 5u, 64u}) {
      std::vector<int16_t> raw;
      for (size_t s = 0; s < scans; ++s)
        for (size_t c = 0; c < channels; ++c) raw.push_back(static_cast<int16_t>(100 * c + s));
      Demultiplex(raw, channels);
      std::vector<int16_t> expected;
      for (size_t c = 0; c < channels; ++c)
        for (size_t s = 0; s < scans; ++s) expected.push_back(static_cast<int16_t>(100 * c + s));
      EXPECT_EQ(raw, expected) << channels << " channels, " << scans << " scans";
    }
  }
}

}  // namespace
}  // namespace kx
