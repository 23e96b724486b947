// The simulated board's double-buffered acquisition: the same samples as a block, the
// overrun at the instant a board meets it, and every refusal.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>
#include <thread>
#include <vector>

#include "board/status_codes.h"
#include "sim/sim_fixture.h"

namespace kx::sim {
namespace {

using test::CheckUntilStopped;
using test::HandClock;
using test::Sim;
using test::VirtualDefault;

// One conversion per millisecond: 10 periods of the 100 us timebase.
constexpr int16_t kTimebase = 3, kInterval = 10;
constexpr Nanos kPeriod = 1'000'000;

struct Checked {
  int16_t status, ready, stopped;
};

Checked Check(Driver& d) {
  Checked c{0, -1, -1};
  c.status = d.DAQ_Ring_Check(1, c.ready, c.stopped);
  return c;
}

// Starts a scan of `channels` at one conversion per millisecond; a ring when `ring`.
void StartScan(Driver& d, std::span<const int16_t> channels, std::vector<int16_t>& raw, bool ring) {
  const std::vector<int16_t> gains(channels.size(), 1);
  const auto k = static_cast<int16_t>(channels.size());
  if (ring) {
    ASSERT_EQ(d.DAQ_Ring_Config(1, 1), 0);
  }
  ASSERT_EQ(d.SCAN_Setup(1, k, channels, gains), 0);
  ASSERT_EQ(d.SCAN_Start(1, raw, static_cast<int32_t>(raw.size()), kTimebase, kInterval, 3, 0), 0);
}

// A block acquisition of `n` samples of the scan, from a fresh board.
std::vector<int16_t> Block(const SimConfig& config, std::span<const int16_t> channels, size_t n) {
  Sim sim(config);
  std::vector<int16_t> raw(n, -1);
  StartScan(sim.driver, channels, raw, false);
  CheckUntilStopped(sim.driver);
  EXPECT_EQ(sim.driver.DAQ_Clear(1), 0);
  return raw;
}

// Reads `halves` halves of `half` samples as a recorder does: asks, then copies.
std::vector<int16_t> ReadHalves(Driver& d, size_t half, int halves) {
  std::vector<int16_t> all, buffer(half);
  for (int h = 0; h < halves; ++h) {
    const Checked c = Check(d);
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.ready, 1) << "virtual time converts the next half when asked";
    int32_t points = 0;
    int16_t stopped = 1;
    EXPECT_EQ(d.DAQ_Ring_Transfer(1, buffer, static_cast<int32_t>(half), points, stopped), 0);
    EXPECT_EQ(points, static_cast<int32_t>(half));
    EXPECT_EQ(stopped, 0);
    all.insert(all.end(), buffer.begin(), buffer.end());
  }
  return all;
}

// The noise of input 3 makes any slip of one sample show.
TEST(SimRing, VirtualTimeGivesTheSamplesOfABlockAcquisition) {
  const std::vector<std::vector<int16_t>> scans = {{3}, {0, 3, 1}};
  for (const auto& channels : scans) {
    const size_t half = 6 * channels.size();
    const int halves = 9;
    Sim sim(VirtualDefault());
    std::vector<int16_t> ring(2 * half);
    StartScan(sim.driver, channels, ring, true);
    const std::vector<int16_t> read = ReadHalves(sim.driver, half, halves);
    EXPECT_EQ(sim.driver.DAQ_Clear(1), 0);
    EXPECT_EQ(read, Block(VirtualDefault(), channels, half * halves))
        << channels.size() << " channels";
  }
}

// With the board gaining a quarter of a half on its reader at every half taken, the
// reader copies five good halves and then meets the overrun; nothing after it is
// copied and it lasts until the board is cleared.
TEST(SimRing, RunningAheadOfItsReaderTheBoardOverrunsWhenDue) {
  SimConfig config = VirtualDefault();
  config.ringRunAhead = 4;
  Sim sim(config);
  const int16_t channels[] = {3};
  std::vector<int16_t> ring(32);
  StartScan(sim.driver, channels, ring, true);
  const std::vector<int16_t> good = ReadHalves(sim.driver, 16, 5);
  EXPECT_EQ(good, Block(VirtualDefault(), channels, 5 * 16)) << "halves before the overrun";
  for (int i = 0; i < 2; ++i) {
    const Checked c = Check(sim.driver);
    EXPECT_EQ(c.status, kRingOverrunStatus);
    EXPECT_EQ(c.ready, 0);
    EXPECT_EQ(c.stopped, 1);
  }
  std::vector<int16_t> buffer(16, -1);
  int32_t points = -1;
  int16_t stopped = 0;
  EXPECT_EQ(sim.driver.DAQ_Ring_Transfer(1, buffer, 16, points, stopped), kRingOverrunStatus);
  EXPECT_EQ(points, 0);
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(buffer, std::vector<int16_t>(16, -1));
  int32_t retrieved = 0;
  EXPECT_EQ(sim.driver.DAQ_Check(1, stopped, retrieved), 0);
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(sim.driver.DAQ_Clear(1), 0);
  EXPECT_EQ(Check(sim.driver).status, board::status::kNotStarted);
  EXPECT_EQ(sim.reports.size(), 0u);
}

// Waits, in wall time, until the board's thread has filled the reader's next half.
Checked WaitReady(Driver& d) {
  Checked c = Check(d);
  for (int i = 0; i < 5000 && c.status == 0 && !c.ready; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    c = Check(d);
  }
  return c;
}

// In real time the board converts sample s at start + s ms. With `taken` halves of 10
// copied out it may hold samples up to (taken + 2) x 10: the reader still copies its
// half while the clock stands at the instant of the next sample, and meets the overrun
// one nanosecond later, before the pacing thread has run.
TEST(SimRing, ARealTimeReaderMeetsTheOverrunAtTheInstantTheBoardComesRound) {
  for (const int taken : {0, 1, 3}) {
    SCOPED_TRACE(std::to_string(taken) + " halves taken");
    HandClock clock(5'000'000'000);
    const Nanos start = clock.now();
    SimDriver driver(
        DefaultConfig(), [](std::string_view) {}, &clock);
    const int16_t channels[] = {0};
    std::vector<int16_t> ring(20);
    StartScan(driver, channels, ring, true);
    std::vector<int16_t> half(10);
    int32_t points = 0;
    int16_t stopped = 0;
    for (int h = 0; h < taken; ++h) {
      clock.set(start + (h + 1) * 10 * kPeriod);
      ASSERT_EQ(WaitReady(driver).ready, 1);
      ASSERT_EQ(driver.DAQ_Ring_Transfer(1, half, 10, points, stopped), 0);
      ASSERT_EQ(points, 10);
    }
    const Nanos comesRound = start + (taken + 2) * 10 * kPeriod;  // sample (taken + 2) x 10
    clock.set(comesRound);
    const Checked last = WaitReady(driver);
    EXPECT_EQ(last.status, 0);
    EXPECT_EQ(last.ready, 1);
    clock.set(comesRound + 1);
    const Checked over = Check(driver);
    EXPECT_EQ(over.status, kRingOverrunStatus);
    EXPECT_EQ(over.stopped, 1);
    EXPECT_EQ(driver.DAQ_Ring_Transfer(1, half, 10, points, stopped), kRingOverrunStatus);
    EXPECT_EQ(points, 0);
    EXPECT_EQ(driver.DAQ_Clear(1), 0);
  }
}

// The halves a real-time reader copies in time hold the signal at the board's sample
// instants: the same samples as a block acquisition started at the same board time.
TEST(SimRing, RealTimeHalvesHoldTheSamplesOfTheBoardsClock) {
  HandClock clock(5'000'000'000);
  SimDriver ringed(
      DefaultConfig(), [](std::string_view) {}, &clock);
  const int16_t channels[] = {0, 3};
  std::vector<int16_t> ring(40);
  StartScan(ringed, channels, ring, true);
  std::vector<int16_t> read, half(20);
  for (int h = 0; h < 6; ++h) {
    clock.set(clock.now() + 20 * kPeriod);
    ASSERT_EQ(WaitReady(ringed).ready, 1);
    int32_t points = 0;
    int16_t stopped = 0;
    ASSERT_EQ(ringed.DAQ_Ring_Transfer(1, half, 20, points, stopped), 0);
    read.insert(read.end(), half.begin(), half.end());
  }
  EXPECT_EQ(ringed.DAQ_Clear(1), 0);
  EXPECT_EQ(read, Block(VirtualDefault(), channels, read.size()));
}

TEST(SimRing, ClearStopsTheFillingAndTurnsDoubleBufferingOff) {
  SimDriver driver(DefaultConfig(), [](std::string_view) {});
  std::vector<int16_t> ring(200'000, -1);
  ASSERT_EQ(driver.DAQ_Ring_Config(1, 1), 0);
  ASSERT_EQ(driver.DAQ_Start(1, 0, 1, ring, 200'000, -3, 20), 0);  // 1 MS/s
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  ASSERT_EQ(driver.DAQ_Clear(1), 0);
  const std::vector<int16_t> after = ring;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ring, after);
  EXPECT_EQ(Check(driver).status, board::status::kNotStarted);
  EXPECT_EQ(Check(driver).stopped, 1);
  // Off again: an odd count starts a block, which the ring's queries do not take.
  ASSERT_EQ(driver.DAQ_Start(1, 0, 1, ring, 7, 3, 10), 0);
  EXPECT_EQ(Check(driver).status, board::status::kNoRing);
  EXPECT_EQ(driver.DAQ_Clear(1), 0);
}

// A start that is not two halves of whole scans starts nothing.
TEST(SimRing, StartsThatDoNotFitTheRingAreRefused) {
  struct Case {
    std::vector<int16_t> channels;  // one: DAQ_Start; more: a scan
    int32_t count;
    int16_t status;
  };
  const Case cases[] = {
      {{0}, 7, board::status::kBadCount},           {{0}, 8, 0},
      {{0, 1}, 6, board::status::kBadCount},        {{0, 1}, 8, 0},
      {{0, 1, 2}, 9, board::status::kBadCount},     {{0, 1, 2}, 12, 0},
      {{0, 1, 2, 3}, 12, board::status::kBadCount}, {{0, 1, 2, 3}, 16, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.channels.size()) + " channels, count " + std::to_string(c.count));
    Sim sim(VirtualDefault());
    Driver& d = sim.driver;
    std::vector<int16_t> raw(static_cast<size_t>(c.count));
    ASSERT_EQ(d.DAQ_Ring_Config(1, 1), 0);
    if (c.channels.size() == 1) {
      EXPECT_EQ(d.DAQ_Start(1, 0, 1, raw, c.count, kTimebase, kInterval), c.status);
    } else {
      const std::vector<int16_t> gains(c.channels.size(), 1);
      ASSERT_EQ(d.SCAN_Setup(1, static_cast<int16_t>(c.channels.size()), c.channels, gains), 0);
      EXPECT_EQ(d.SCAN_Start(1, raw, c.count, kTimebase, kInterval, 3, 0), c.status);
    }
    EXPECT_EQ(Check(d).status, c.status == 0 ? 0 : board::status::kNotStarted);
  }
}

TEST(SimRing, WhatDoesNotFitIsRefusedAndTakesNothing) {
  Sim sim(VirtualDefault());
  Driver& d = sim.driver;
  std::vector<int16_t> ring(24), half(12);
  int32_t points = 0;
  int16_t stopped = 0;
  EXPECT_EQ(d.DAQ_Ring_Config(7, 1), board::status::kNoBoard);
  EXPECT_EQ(d.DAQ_Ring_Config(1, 2), board::status::kBadMode);
  EXPECT_EQ(Check(d).status, board::status::kNotStarted);
  EXPECT_EQ(d.DAQ_Ring_Transfer(1, half, 12, points, stopped), board::status::kNotStarted);
  const int16_t two[] = {0, 1};
  StartScan(d, two, ring, true);
  EXPECT_EQ(d.DAQ_Ring_Config(1, 0), board::status::kRunning);
  std::vector<int16_t> small(11);
  EXPECT_EQ(d.DAQ_Ring_Transfer(1, small, 11, points, stopped), board::status::kBadCount);
  EXPECT_EQ(d.DAQ_Ring_Transfer(1, small, 12, points, stopped), board::status::kBadCount);
  EXPECT_EQ(d.DAQ_Ring_Transfer(1, half, 12, points, stopped), 0);
  EXPECT_EQ(points, 12) << "the refused transfers took nothing";
  EXPECT_EQ(d.DAQ_Clear(1), 0);
}

}  // namespace
}  // namespace kx::sim
