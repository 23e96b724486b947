// Double-buffered acquisition over the stand-in board: an endless command whose samples
// come out half by half in order, the counts and states a ring refuses, and the board's
// buffer overflow told as the ring's overrun.
#include <gtest/gtest.h>

#include <vector>

#include "board/status_codes.h"
#include "comedi/comedi_driver.h"
#include "comedi/failing_comedi.h"

namespace kx::test {
namespace {

struct Ring {
  Ring() : driver(api, {}, [](std::string_view) {}) {
    api.ramp = true;
    int32_t code = 0;
    EXPECT_EQ(driver.Get_DAQ_Device_Info(1, kInfoDeviceTypeCode, code), 0);
    EXPECT_EQ(driver.DAQ_Rate(1000, 0, timebase, interval), 0);
  }
  int16_t start(int32_t count) {
    raw.assign(static_cast<size_t>(count), 0);
    if (int16_t s = driver.DAQ_Ring_Config(1, 1); s != 0) return s;
    return driver.DAQ_Start(1, 0, 1, raw, count, timebase, interval);
  }
  // Polls until a half comes or the ring stops: the status, and the half in `half`.
  int16_t nextHalf(std::vector<int16_t>& half) {
    int16_t ready = 0, stopped = 0, s = 0;
    int32_t points = 0;
    for (int i = 0; i < 100 && ready == 0 && s == 0; ++i)
      s = driver.DAQ_Ring_Check(1, ready, stopped);
    if (s != 0) return s;
    half.assign(raw.size() / 2, -1);
    s = driver.DAQ_Ring_Transfer(1, half, static_cast<int32_t>(half.size()), points, stopped);
    EXPECT_EQ(points, s == 0 ? static_cast<int32_t>(half.size()) : 0);
    return s;
  }

  FailingComedi api;
  comedi::ComediDriver driver;
  int16_t timebase = 0, interval = 0;
  std::vector<int16_t> raw;
};

TEST(ComediRing, HalvesComeOutInOrderUntilCleared) {
  Ring r;
  ASSERT_EQ(r.start(2000), 0);
  EXPECT_EQ(r.api.started.stop_src, unsigned{TRIG_NONE});
  std::vector<int16_t> half;
  int64_t sample = 0;
  for (int h = 0; h < 7; ++h) {
    ASSERT_EQ(r.nextHalf(half), 0) << "half " << h;
    for (int16_t code : half) ASSERT_EQ(code, sample++ % 1000) << "half " << h;
  }
  int16_t stopped = 1;
  int32_t retrieved = 0;
  EXPECT_EQ(r.driver.DAQ_Check(1, stopped, retrieved), 0);
  EXPECT_EQ(stopped, 0);
  EXPECT_GE(retrieved, 7000);
  EXPECT_EQ(r.driver.DAQ_Clear(1), 0);
  EXPECT_EQ(r.api.running, 0);
  int16_t ready = 0;
  EXPECT_EQ(r.driver.DAQ_Ring_Check(1, ready, stopped), board::status::kNotStarted);
  // The clear turned double buffering off: the next start is a block again.
  ASSERT_EQ(r.driver.DAQ_Start(1, 0, 1, r.raw, 2000, r.timebase, r.interval), 0);
  EXPECT_EQ(r.api.started.stop_src, unsigned{TRIG_COUNT});
  EXPECT_EQ(r.driver.DAQ_Ring_Check(1, ready, stopped), board::status::kNoRing);
  EXPECT_EQ(r.driver.DAQ_Clear(1), 0);
}

TEST(ComediRing, RefusesWhatDoesNotMakeARing) {
  Ring r;
  EXPECT_EQ(r.driver.DAQ_Ring_Config(1, 2), board::status::kBadMode);
  EXPECT_EQ(r.start(1999), board::status::kBadCount);  // no two equal halves
  const int16_t channels[] = {0, 1};
  const int16_t gains[] = {1, 1};
  ASSERT_EQ(r.driver.SCAN_Setup(1, 2, channels, gains), 0);
  r.raw.assign(2002, 0);
  EXPECT_EQ(r.driver.SCAN_Start(1, r.raw, 2002, r.timebase, r.interval, 0, 0),
            board::status::kBadCount);  // halves of 1001 are not whole scans of 2
  EXPECT_EQ(r.api.running, 0);
  ASSERT_EQ(r.start(2000), 0);
  EXPECT_EQ(r.driver.DAQ_Ring_Config(1, 0), board::status::kRunning);
  std::vector<int16_t> small(999);
  int32_t points = 5;
  int16_t stopped = 0;
  EXPECT_EQ(r.driver.DAQ_Ring_Transfer(1, small, 999, points, stopped), board::status::kBadCount);
  EXPECT_EQ(points, 0);
  EXPECT_EQ(r.driver.DAQ_Ring_Transfer(1, small, 1000, points, stopped), board::status::kBadCount);
  EXPECT_EQ(r.driver.DAQ_Clear(1), 0);
}

// The board's buffer overflows after 3000 samples, while the ring holds the second half
// not yet copied out: the first half is good, then the ring answers the overrun and
// nothing more comes out.
TEST(ComediRing, TheBoardsBufferOverflowIsTheOverrun) {
  Ring r;
  r.api.overflowAfter = 6000;
  ASSERT_EQ(r.start(2000), 0);
  std::vector<int16_t> half;
  ASSERT_EQ(r.nextHalf(half), 0);
  EXPECT_EQ(half.back(), 999);
  EXPECT_EQ(r.nextHalf(half), kRingOverrunStatus);
  int16_t ready = 1, stopped = 0;
  EXPECT_EQ(r.driver.DAQ_Ring_Check(1, ready, stopped), kRingOverrunStatus);
  EXPECT_EQ(ready, 0);
  EXPECT_EQ(stopped, 1);
  int32_t retrieved = 0;
  EXPECT_EQ(r.driver.DAQ_Check(1, stopped, retrieved), kRingOverrunStatus);
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(r.driver.DAQ_Clear(1), 0);
  EXPECT_EQ(r.api.running, 0);
}

}  // namespace
}  // namespace kx::test
