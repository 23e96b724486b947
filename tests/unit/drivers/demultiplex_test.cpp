#include "board/demultiplex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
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

// Scans large enough to be reordered on several threads, with and without scans left over
// beyond the tiles: every sample lands where one thread would put it.
TEST(Demultiplex, ALargeScanOnSeveralThreadsLandsEverySampleInItsPlace) {
  const auto sample = [](size_t s, size_t c) {
    return static_cast<int16_t>((s * 31 + c * 977) % 65521);
  };
  for (const auto& [channels, scans] :
       {std::pair{size_t{16}, size_t{100'000}}, std::pair{size_t{7}, size_t{300'007}},
        std::pair{size_t{64}, size_t{20'032}}}) {
    std::vector<int16_t> raw;
    raw.reserve(channels * scans);
    for (size_t s = 0; s < scans; ++s)
      for (size_t c = 0; c < channels; ++c) raw.push_back(sample(s, c));
    Demultiplex(raw, channels);
    size_t wrong = 0;
    for (size_t c = 0; c < channels; ++c)
      for (size_t s = 0; s < scans; ++s) wrong += raw[c * scans + s] != sample(s, c);
    EXPECT_EQ(wrong, 0u) << channels << " channels, " << scans << " scans";
  }
}

}  // namespace
}  // namespace kx
