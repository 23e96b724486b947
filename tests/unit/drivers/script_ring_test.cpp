#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "script/script_driver.h"

namespace kx {
namespace {

struct Checked {
  int16_t status;
  int16_t ready;
  int16_t stopped;
};

Checked Check(ScriptDriver& d) {
  Checked c{0, -1, -1};
  c.status = d.DAQ_Ring_Check(1, c.ready, c.stopped);
  return c;
}

// Copies the next half into `out`; the status, with the points and stopped written.
int16_t Take(ScriptDriver& d, std::vector<int16_t>& out, int32_t& points, int16_t& stopped) {
  return d.DAQ_Ring_Transfer(1, out, static_cast<int32_t>(out.size()), points, stopped);
}

TEST(ScriptRing, HalvesComeAfterThePollsAndContinueTheRamp) {
  ScriptDriver d;
  d.polls(2);
  std::vector<int16_t> ring(8), half(4);
  const int16_t channels[] = {0, 1}, gains[] = {1, 1};
  ASSERT_EQ(d.DAQ_Ring_Config(1, 1), 0);
  ASSERT_EQ(d.SCAN_Setup(1, 2, channels, gains), 0);
  ASSERT_EQ(d.SCAN_Start(1, ring, 8, 3, 10, 3, 0), 0);
  int32_t points = -1;
  int16_t stopped = -1;
  for (int16_t first : {0, 4, 8, 12}) {
    const Checked early = Check(d);
    EXPECT_EQ(early.status, 0);
    EXPECT_EQ(early.ready, 0);
    EXPECT_EQ(early.stopped, 0);
    EXPECT_EQ(Take(d, half, points, stopped), 0);
    EXPECT_EQ(points, 0) << "a half that is not ready is not copied";
    EXPECT_EQ(Check(d).ready, 1);
    EXPECT_EQ(Take(d, half, points, stopped), 0);
    EXPECT_EQ(points, 4);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(half, (std::vector<int16_t>{first, int16_t(first + 1), int16_t(first + 2),
                                          int16_t(first + 3)}));
  }
  int32_t retrieved = 0;
  stopped = 1;
  ASSERT_EQ(d.DAQ_Check(1, stopped, retrieved), 0);
  EXPECT_EQ(stopped, 0) << "a ring does not stop by itself";
  EXPECT_EQ(retrieved, 16);
  EXPECT_EQ(d.DAQ_Clear(1), 0);
  EXPECT_EQ(Check(d).stopped, 1);
}

TEST(ScriptRing, StartsThatDoNotFitTwoHalvesOfWholeScansAreRefused) {
  ScriptDriver d;
  std::vector<int16_t> ring(12);
  const int16_t channels[] = {0, 1, 2}, gains[] = {1, 1, 1};
  ASSERT_EQ(d.DAQ_Ring_Config(1, 1), 0);
  EXPECT_EQ(d.DAQ_Start(1, 0, 1, ring, 7, 3, 10), ScriptDriver::kBadCountStatus);
  ASSERT_EQ(d.SCAN_Setup(1, 3, channels, gains), 0);
  EXPECT_EQ(d.SCAN_Start(1, ring, 9, 3, 10, 3, 0), ScriptDriver::kBadCountStatus);
  EXPECT_EQ(d.SCAN_Start(1, ring, 12, 3, 10, 3, 0), 0);
}

TEST(ScriptRing, TheScriptedOverrunStopsItUntilCleared) {
  ScriptDriver d;
  d.overrunAfter(1);
  std::vector<int16_t> ring(4), half(2);
  ASSERT_EQ(d.DAQ_Ring_Config(1, 1), 0);
  ASSERT_EQ(d.DAQ_Start(1, 0, 1, ring, 4, 3, 10), 0);
  int32_t points = 0;
  int16_t stopped = 0;
  ASSERT_EQ(Check(d).ready, 1);
  ASSERT_EQ(Take(d, half, points, stopped), 0);
  const Checked after = Check(d);
  EXPECT_EQ(after.status, kRingOverrunStatus);
  EXPECT_EQ(after.stopped, 1);
  EXPECT_EQ(Take(d, half, points, stopped), kRingOverrunStatus);
  EXPECT_EQ(points, 0);
  EXPECT_EQ(d.DAQ_Clear(1), 0);
  // Cleared, double buffering is off: the next start is a block again.
  ASSERT_EQ(d.DAQ_Start(1, 0, 1, ring, 3, 3, 10), 0);
  EXPECT_EQ(Check(d).stopped, 1);
}

TEST(ScriptRing, AFailedCallDoesNothingElse) {
  ScriptDriver d;
  std::vector<int16_t> ring(4), half(2, 99);
  ASSERT_EQ(d.DAQ_Ring_Config(1, 1), 0);
  ASSERT_EQ(d.DAQ_Start(1, 0, 1, ring, 4, 3, 10), 0);
  d.fail("DAQ_Ring_Check", -7, 0, 1);
  d.fail("DAQ_Ring_Transfer", -8, 0, 1);
  int16_t ready = 5, stopped = 5;
  int32_t points = 5;
  EXPECT_EQ(d.DAQ_Ring_Check(1, ready, stopped), -7);
  EXPECT_EQ(d.DAQ_Ring_Transfer(1, half, 2, points, stopped), -8);
  EXPECT_EQ(ready, 5);
  EXPECT_EQ(points, 5);
  EXPECT_EQ(half, (std::vector<int16_t>{99, 99}));
  EXPECT_EQ(Check(d).ready, 1) << "the failed calls left the ring as it was";
}

}  // namespace
}  // namespace kx
