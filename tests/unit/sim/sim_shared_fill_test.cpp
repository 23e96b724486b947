#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sim/shared_fill.h"
#include "sim/sim_fixture.h"

namespace kx::sim {
namespace {

using test::CheckUntilStopped;
using test::Sim;
using test::VirtualDefault;

// A scan of the built-in board's four inputs (sines, a square and noise) in virtual time,
// `perCheck` samples converted at each check.
std::vector<int16_t> Scan(int32_t perCheck, int32_t total) {
  Sim sim(VirtualDefault(perCheck));
  Driver& d = sim.driver;
  const std::vector<int16_t> channels{0, 1, 2, 3}, gains{1, 1, 1, 1};
  std::vector<int16_t> raw(static_cast<size_t>(total), -1);
  int16_t timebase = 0, interval = 0, scanTimebase = 0, scanInterval = 0;
  EXPECT_EQ(d.DAQ_Rate(100000, 0, timebase, interval), 0);
  EXPECT_EQ(d.DAQ_Rate(1.0, 0, scanTimebase, scanInterval), 0);
  EXPECT_EQ(d.SCAN_Setup(1, 4, channels, gains), 0);
  EXPECT_EQ(d.SCAN_Start(1, raw, total, timebase, interval, scanTimebase, 0), 0);
  CheckUntilStopped(d);
  EXPECT_EQ(d.DAQ_Clear(1), 0);
  return raw;
}

// Filled on several threads at one check, or chunk by chunk on one thread over many
// checks, every sample is the same; odd totals make the last piece end inside a chunk.
TEST(SimSharedFill, SeveralThreadsWriteWhatOneWrites) {
  for (const int32_t total : {4 * 400'000, 4 * 262'147}) {
    const int32_t serialStep = 4 * 10'000;
    ASSERT_EQ(FillThreads(serialStep), 1);
    EXPECT_EQ(Scan(total, total), Scan(serialStep, total)) << total << " samples";
  }
}

// Pieces cover the stretch exactly once, in whole chunks from its start.
TEST(SimSharedFill, PiecesCoverTheStretchOnce) {
  constexpr int64_t kFrom = 5, kTo = 3'000'017, kChunk = 8192;
  std::vector<int> written(static_cast<size_t>(kTo), 0);
  FillShared(kFrom, kTo, kChunk, [&](int64_t begin, int64_t end) {
    EXPECT_EQ((begin - kFrom) % kChunk, 0);
    for (int64_t i = begin; i < end; ++i) ++written[static_cast<size_t>(i)];
  });
  for (int64_t i = 0; i < kTo; ++i) ASSERT_EQ(written[static_cast<size_t>(i)], i >= kFrom) << i;
}

}  // namespace
}  // namespace kx::sim
