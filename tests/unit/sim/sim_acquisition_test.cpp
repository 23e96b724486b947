#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <numeric>
#include <thread>
#include <vector>

#include "board/status_codes.h"
#include "sim/sim_fixture.h"

namespace kx::sim {
namespace {

using test::CheckUntilStopped;
using test::HandClock;
using test::kStep;
using test::RisingCrossings;
using test::Sim;
using test::VirtualDefault;

// Timebase and interval of a rate, as the engine asks for them.
struct Clock {
  int16_t timebase = 0, interval = 0;
};
Clock RateOf(Driver& d, double rate) {
  Clock c;
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
  // used in a function that returns one.
  EXPECT_EQ(d.DAQ_Rate(rate, 0, c.timebase, c.interval), 0);
  return c;
}

std::vector<double> Volts(Driver& d, int16_t channel, std::span<const int16_t> raw) {
  std::vector<double> volts(raw.size());
  EXPECT_EQ(d.DAQ_VScale(1, channel, 1, 1.0, 0.0, static_cast<int32_t>(raw.size()), raw, volts), 0);
  return volts;
}

// One channel of device 1 at 1 kS/s, `n` samples, polled to the end.
std::vector<double> Acquire(Driver& d, int16_t channel, int32_t n) {
  // The driver writes into this local buffer while the acquisition runs, so DAQ_Clear has to come
  // before the function gives it up.
  std::vector<int16_t> raw(static_cast<size_t>(n), -1);
  const Clock c = RateOf(d, 1000);
  EXPECT_EQ(d.DAQ_Start(1, channel, 1, raw, n, c.timebase, c.interval), 0);
  CheckUntilStopped(d);
  EXPECT_EQ(d.DAQ_Clear(1), 0);
  return Volts(d, channel, raw);
}

// The frequency of a periodic signal sampled at 1 kS/s, from its rising crossings.
double Frequency(const std::vector<double>& v, double level) {
  std::vector<size_t> at;
  for (size_t i = 1; i < v.size(); ++i)
    if (v[i - 1] < level && v[i] >= level) at.push_back(i);
  // Fewer than two crossings enclose no full period; returning 0 also avoids reading an empty list
  // or dividing by zero.
  if (at.size() < 2) return 0.0;
  // Crossings enclose one period fewer than their number. At samples 100, 200 and 300 they give 2
  // periods in 0.2 s, which is 10 Hz.
  return (at.size() - 1) / ((at.back() - at.front()) / 1000.0);
}

TEST(SimAcquisition, OneChannelHoldsTheConfiguredSine) {
  Sim sim(VirtualDefault());
  const auto v = Acquire(sim.driver, 0, 1000);
  EXPECT_NEAR(v[0], 0.0, kStep);
  EXPECT_NEAR(Frequency(v, 0.0), 10.0, 1e-9);
  // A period is 100 samples, so the peaks fall on whole samples, 25 and 75, and are met to within
  // one code.
  EXPECT_NEAR(*std::max_element(v.begin(), v.end()), 5.0, kStep);
  EXPECT_NEAR(*std::min_element(v.begin(), v.end()), -5.0, kStep);
}

TEST(SimAcquisition, VirtualTimeAdvancesAFixedNumberOfSamplesPerCheck) {
  Sim sim(VirtualDefault(100));
  std::vector<int16_t> raw(250);
  const Clock c = RateOf(sim.driver, 1000);
  ASSERT_EQ(sim.driver.DAQ_Start(1, 0, 1, raw, 250, c.timebase, c.interval), 0);
  int16_t stopped = 0;
  int32_t retrieved = 0;
  for (int32_t expected : {100, 200, 250}) {
    ASSERT_EQ(sim.driver.DAQ_Check(1, stopped, retrieved), 0);
    // The third check would reach 300 but is capped at the 250 samples asked for, and the same
    // check reports the stop.
    EXPECT_EQ(retrieved, expected);
    EXPECT_EQ(stopped, expected == 250 ? 1 : 0);
  }
}

TEST(SimAcquisition, AScanHoldsEachChannelsSignal) {
  Sim sim(VirtualDefault(1000));
  const int16_t channels[] = {0, 1, 2, 3}, gains[] = {1, 1, 1, 1};
  const int32_t n = 2000;
  std::vector<int16_t> raw(4 * n);
  ASSERT_EQ(sim.driver.SCAN_Setup(1, 4, channels, gains), 0);
  // The rate is that of single conversions: four channels at 4000 per second make 1000 scans per
  // second, so Frequency's 1 kS/s holds for each channel.
  const Clock sample = RateOf(sim.driver, 4000);  // one scan per millisecond
  ASSERT_EQ(sim.driver.SCAN_Start(1, raw, 4 * n, sample.timebase, sample.interval, 3, 0), 0);
  CheckUntilStopped(sim.driver);
  // The scan leaves the channels interleaved. Demultiplexing regroups the buffer in place, so
  // channel c then occupies n samples from c * n.
  ASSERT_EQ(sim.driver.SCAN_Demux(raw, 4 * n, 4, 0), 0);
  std::vector<std::vector<double>> v;
  for (size_t c = 0; c < 4; ++c)
    v.push_back(Volts(sim.driver, channels[c], std::span(raw).subspan(c * n, n)));

  EXPECT_NEAR(Frequency(v[0], 0.0), 10.0, 1e-9);
  EXPECT_NEAR(*std::max_element(v[0].begin(), v[0].end()), 5.0, kStep);
  EXPECT_NEAR(Frequency(v[1], 0.0), 25.0, 1e-9);
  // A square wave has no values between its two levels, so its samples all lie 2 V from zero.
  for (double x : v[1]) EXPECT_NEAR(std::abs(x), 2.0, kStep);
  // The 8 V triangle rises in a quarter of its 200 ms period, 0.16 V per millisecond. Half a
  // millisecond off the peak therefore costs 0.08 V, the allowance below.
  EXPECT_NEAR(Frequency(v[2], 0.0), 5.0, 1e-9);
  // Channel 2 converts half a millisecond into each scan, off the triangle's peak.
  EXPECT_NEAR(*std::max_element(v[2].begin(), v[2].end()), 8.0, 0.08 + kStep);
  const double mean = std::accumulate(v[3].begin(), v[3].end(), 0.0) / n;
  double square = 0;
  for (double x : v[3]) square += (x - mean) * (x - mean);
  // For independent noise of 0.5 V, the mean of 2000 samples strays by about 0.011 V, so 0.05 V
  // leaves ample room while still catching an offset.
  EXPECT_NEAR(mean, 0.0, 0.05);
  EXPECT_NEAR(std::sqrt(square / n), 0.5, 0.05);
}

TEST(SimTrigger, DigitalStartsAtTheNextFallingEdgeOfPfi0) {
  Sim sim(VirtualDefault(10));  // 10 ms per check at 1 kS/s; PFI0 falls at 50 ms
  ASSERT_EQ(sim.driver.Select_Signal(1, 20900, 28100, 18100), 0);
  ASSERT_EQ(sim.driver.DAQ_Config(1, 1, 0), 0);
  std::vector<int16_t> raw(100);
  const Clock c = RateOf(sim.driver, 1000);
  ASSERT_EQ(sim.driver.DAQ_Start(1, 0, 1, raw, 100, c.timebase, c.interval), 0);
  int16_t stopped = 0;
  int32_t retrieved = 0;
  // Five checks bring virtual time to 50 ms, just up to the edge, so nothing has been sampled yet;
  // the sixth delivers the first 10 ms after it.
  for (int check = 1; check <= 5; ++check) {
    ASSERT_EQ(sim.driver.DAQ_Check(1, stopped, retrieved), 0);
    EXPECT_EQ(retrieved, 0) << check;
  }
  ASSERT_EQ(sim.driver.DAQ_Check(1, stopped, retrieved), 0);
  EXPECT_EQ(retrieved, 10);
  CheckUntilStopped(sim.driver);
  const auto v = Volts(sim.driver, 0, raw);
  // The 10 Hz sine is at half its period, 0 V and falling.
  EXPECT_NEAR(v[0], 0.0, kStep);
  // One millisecond past the zero crossing the 5 V sine is at about -0.31 V, so this tells a
  // falling start from a rising one.
  EXPECT_LT(v[1], -0.2);
}

TEST(SimTrigger, AnalogOnTheFirstChannelStartsAtTheLevelInTheArmedDirection) {
  struct Case {
    // The level under test is the bound that is not at an end of the scale: high in the rising
    // case, low in the falling one. 192 means (192 / 128 - 1) * 5 = 2.5 V.
    int32_t low, high, mode;
    bool rising;
  };
  // 2.5 V on a 12-bit board at gain 1 is 192 in the trigger's scale.
  for (const Case& t : {Case{0, 192, 11020, true}, Case{192, 255, 12130, false}}) {
    Sim sim(VirtualDefault());
    ASSERT_EQ(sim.driver.Configure_HW_Analog_Trigger(1, 27050, t.low, t.high, t.mode, 34400), 0);
    ASSERT_EQ(sim.driver.Select_Signal(1, 20900, 28100, t.rising ? 24100 : 18100), 0);
    const auto v = Acquire(sim.driver, 0, 50);
    // About 0.31 V plus one code. The first sample comes at or after the crossing, so it can lie
    // beyond the level by at most this much.
    const double most = 2 * 3.1416 * 10 * 5 / 1000 + kStep;  // the sine's largest step
    if (t.rising) {
      EXPECT_GE(v[0], 2.5 - kStep);
      EXPECT_LE(v[0], 2.5 + most);
      EXPECT_GT(v[1], v[0]);
    } else {
      EXPECT_LE(v[0], 2.5 + kStep);
      EXPECT_GE(v[0], 2.5 - most);
      EXPECT_LT(v[1], v[0]);
    }
  }
}

TEST(SimTrigger, AnalogOnTheFirstChannelOfAScanWatchesThatChannel) {
  Sim sim(VirtualDefault());
  // The 5 Hz triangle of input 2 first, the sine second; 230 is 3.984 V at gain 1.
  const int16_t channels[] = {2, 0}, gains[] = {1, 1};
  ASSERT_EQ(sim.driver.SCAN_Setup(1, 2, channels, gains), 0);
  ASSERT_EQ(sim.driver.Configure_HW_Analog_Trigger(1, 27050, 0, 230, 11020, 34400), 0);
  std::vector<int16_t> raw(200);
  // Two channels share 2000 conversions per second, so each is sampled at 1 kS/s.
  const Clock sample = RateOf(sim.driver, 2000);
  ASSERT_EQ(sim.driver.SCAN_Start(1, raw, 200, sample.timebase, sample.interval, 3, 0), 0);
  CheckUntilStopped(sim.driver);
  ASSERT_EQ(sim.driver.SCAN_Demux(raw, 200, 2, 0), 0);
  // Input 2 is listed first in the scan, so its 100 samples come first after the demultiplexing.
  const auto triangle = Volts(sim.driver, 2, std::span(raw).first(100));
  const double level = (230 / 128.0 - 1) * 5;
  EXPECT_GE(triangle[0], level - kStep);
  // The triangle moves 8 V * 4 * 5 Hz = 160 V per second, or 0.16 V between samples.
  EXPECT_LE(triangle[0], level + 8.0 * 4 * 5 / 1000 + kStep);  // the steepest step at 1 kS/s
  EXPECT_GT(triangle[1], triangle[0]);
}

TEST(SimTrigger, AnalogOnPfi0FiresAtTheEdgeThatCrossesTheLevel) {
  Sim sim(VirtualDefault(10));
  // PFI0 swings between 0 V and 5 V; 2.5 V is 160 in the trigger's scale, falling.
  ASSERT_EQ(sim.driver.Configure_HW_Analog_Trigger(1, 27050, 160, 255, 12130, 28100), 0);
  std::vector<int16_t> raw(10);
  const Clock c = RateOf(sim.driver, 1000);
  ASSERT_EQ(sim.driver.DAQ_Start(1, 0, 1, raw, 10, c.timebase, c.interval), 0);
  EXPECT_EQ(CheckUntilStopped(sim.driver), 6);  // starts at 50 ms, done by 60 ms
  ASSERT_EQ(sim.driver.DAQ_Clear(1), 0);

  // 7.5 V (224) is never reached: the acquisition waits.
  ASSERT_EQ(sim.driver.Configure_HW_Analog_Trigger(1, 27050, 0, 224, 11020, 28100), 0);
  ASSERT_EQ(sim.driver.DAQ_Start(1, 0, 1, raw, 10, c.timebase, c.interval), 0);
  // Using up the whole limit means it never stopped: 500 checks of 10 ms are 5 s of virtual time
  // without a start.
  EXPECT_EQ(CheckUntilStopped(sim.driver, 500), 500);
}

TEST(SimTrigger, ATriggerThatNeverComesWaitsUntilCleared) {
  SimConfig config = VirtualDefault();
  config.boards[0].pfi0.frequency = 0.0;  // silent
  Sim sim(config);
  ASSERT_EQ(sim.driver.Select_Signal(1, 20900, 28100, 18100), 0);
  ASSERT_EQ(sim.driver.DAQ_Config(1, 1, 0), 0);
  std::vector<int16_t> raw(10, 77);
  const Clock c = RateOf(sim.driver, 1000);
  ASSERT_EQ(sim.driver.DAQ_Start(1, 0, 1, raw, 10, c.timebase, c.interval), 0);
  int16_t stopped = 0;
  int32_t retrieved = 0;
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(sim.driver.DAQ_Check(1, stopped, retrieved), 0);
  EXPECT_EQ(stopped, 0);
  EXPECT_EQ(retrieved, 0);
  // Disarmed before it is cleared, as a caller ends a wait: the waiting acquisition
  // keeps the trigger it started with, the next one starts at once.
  ASSERT_EQ(sim.driver.DAQ_Config(1, 0, 0), 0);
  ASSERT_EQ(sim.driver.Select_Signal(1, 20900, 11400, 15900), 0);
  ASSERT_EQ(sim.driver.DAQ_Check(1, stopped, retrieved), 0);
  EXPECT_EQ(retrieved, 0);
  EXPECT_EQ(sim.driver.DAQ_Clear(1), 0);
  EXPECT_EQ(sim.driver.DAQ_Check(1, stopped, retrieved), board::status::kNotStarted);
  EXPECT_EQ(raw, std::vector<int16_t>(10, 77));
  ASSERT_EQ(sim.driver.DAQ_Start(1, 0, 1, raw, 10, c.timebase, c.interval), 0);
  EXPECT_EQ(CheckUntilStopped(sim.driver), 1);
}

TEST(SimGeneration, PlaysTheLoadedIterationsAndTheLoopbackSeesThem) {
  Sim sim(VirtualDefault(5));
  Driver& d = sim.driver;
  const double wave[] = {1, 2, 3, 4};
  int16_t codes[4];
  const int16_t channel[] = {0};
  ASSERT_EQ(d.WFM_Scale(1, 0, 4, 1.0, wave, codes), 0);
  ASSERT_EQ(d.WFM_Load(1, 1, channel, codes, 4, 2, 0), 0);
  int16_t timebase = 0;
  int32_t interval = 0;
  ASSERT_EQ(d.WFM_Rate(1000, 0, timebase, interval), 0);
  ASSERT_EQ(d.WFM_ClockRate(1, 1, 0, timebase, interval, 0), 0);
  ASSERT_EQ(d.WFM_Group_Control(1, 1, 1), 0);
  // Input 14 sees output 0 at the same instants.
  const auto v = Acquire(d, 14, 12);
  const double expected[] = {1, 2, 3, 4, 1, 2, 3, 4, 4, 4, 4, 4};
  for (size_t i = 0; i < 12; ++i) EXPECT_NEAR(v[i], expected[i], kStep) << i;

  int16_t stopped = 0;
  int32_t iterations = 0, points = 0;
  ASSERT_EQ(d.WFM_Check(1, 0, stopped, iterations, points), 0);
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(iterations, 2);
  EXPECT_EQ(points, 8);
  EXPECT_EQ(d.WFM_Check(1, 1, stopped, iterations, points), board::status::kBadChannel);
  EXPECT_EQ(d.AO_VWrite(1, 0, 0.0), board::status::kRunning);
  ASSERT_EQ(d.WFM_Group_Control(1, 1, 0), 0);
  EXPECT_EQ(d.WFM_Check(1, 0, stopped, iterations, points), board::status::kNotStarted);
  double held = 0;
  ASSERT_EQ(d.AI_VRead(1, 14, 1, held), 0);
  EXPECT_NEAR(held, 4.0, kStep);
  ASSERT_EQ(d.AO_VWrite(1, 0, 0.0), 0);
  ASSERT_EQ(d.AI_VRead(1, 14, 1, held), 0);
  EXPECT_NEAR(held, 0.0, kStep);
}

TEST(SimGeneration, ZeroIterationsPlayUntilTheGroupIsEnded) {
  Sim sim(VirtualDefault(100));
  Driver& d = sim.driver;
  const int16_t codes[] = {100, -100}, channel[] = {1};
  ASSERT_EQ(d.WFM_Load(1, 1, channel, codes, 2, 0, 0), 0);
  ASSERT_EQ(d.WFM_ClockRate(1, 1, 0, -3, 20, 0), 0);
  ASSERT_EQ(d.WFM_Group_Control(1, 1, 1), 0);
  int16_t stopped = 0;
  int32_t iterations = 0, points = 0;
  for (int i = 1; i <= 50; ++i) {
    ASSERT_EQ(d.WFM_Check(1, 1, stopped, iterations, points), 0);
    ASSERT_EQ(stopped, 0);
    EXPECT_EQ(points, 100 * i);
    EXPECT_EQ(iterations, 50 * i);
  }
  EXPECT_EQ(d.WFM_Group_Control(1, 1, 0), 0);
  EXPECT_EQ(d.WFM_Check(1, 1, stopped, iterations, points), board::status::kNotStarted);
}

TEST(SimSequence, OutOfOrderCallsAndImpossibleArgumentsAreErrors) {
  Sim sim(VirtualDefault());
  Driver& d = sim.driver;
  std::vector<int16_t> raw(100);
  int16_t stopped = 0;
  int32_t retrieved = 0, iterations = 0;
  const int16_t one[] = {0}, gain[] = {1};
  EXPECT_EQ(d.DAQ_Check(1, stopped, retrieved), board::status::kNotStarted);
  EXPECT_EQ(d.SCAN_Start(1, raw, 100, -3, 20, 3, 0), board::status::kNoScanList);
  EXPECT_EQ(d.DAQ_Start(1, 0, 1, raw, 0, -3, 20), board::status::kBadCount);
  EXPECT_EQ(d.DAQ_Start(1, 0, 1, raw, 101, -3, 20), board::status::kBadCount);
  EXPECT_EQ(d.DAQ_Start(1, 0, 1, raw, 100, 0, 20), board::status::kBadTimebase);
  EXPECT_EQ(d.DAQ_Start(1, 0, 1, raw, 100, -3, 1), board::status::kBadTimebase);
  EXPECT_EQ(d.DAQ_Start(1, 0, 7, raw, 100, -3, 20), board::status::kBadGain);
  EXPECT_EQ(d.SCAN_Setup(1, 0, one, gain), board::status::kBadCount);
  EXPECT_EQ(d.SCAN_Setup(1, 2, one, gain), board::status::kBadCount);
  ASSERT_EQ(d.DAQ_Start(1, 0, 1, raw, 100, -3, 20), 0);
  EXPECT_EQ(d.DAQ_Start(1, 0, 1, raw, 100, -3, 20), board::status::kRunning);
  EXPECT_EQ(d.DAQ_Clear(1), 0);
  EXPECT_EQ(d.DAQ_Clear(1), 0);
  EXPECT_EQ(d.WFM_Group_Control(1, 1, 1), board::status::kNoWaveform);
  EXPECT_EQ(d.WFM_Group_Control(1, 2, 1), board::status::kBadGroup);
  EXPECT_EQ(d.WFM_Check(1, 0, stopped, retrieved, iterations), board::status::kNotStarted);
  EXPECT_EQ(d.WFM_Load(1, 1, one, raw, 0, 1, 0), board::status::kBadCount);
  EXPECT_EQ(d.WFM_Load(1, 1, one, raw, 4, -1, 0), board::status::kBadCount);
  EXPECT_EQ(d.WFM_Load(2, 1, std::vector<int16_t>{8}, raw, 4, 1, 0), board::status::kBadChannel);
  EXPECT_EQ(d.Configure_HW_Analog_Trigger(2, 27050, 0, 1, 11020, 28100), board::status::kNoTrigger);
  EXPECT_EQ(d.DAQ_Config(2, 1, 0), board::status::kNoTrigger);
  EXPECT_EQ(d.Select_Signal(1, 20901, 28100, 18100), board::status::kBadSignal);
  EXPECT_EQ(d.SCAN_Demux(raw, 99, 2, 0), board::status::kBadCount);
}

// The board's own clock paces it: sample instants come from the sample clock, whenever
// the filling thread ran, so the sine's frequency is exact. Wall time is reported only.
TEST(SimRealTime, ASecondOfSamplesHoldsTheConfiguredSine) {
  SimDriver driver(DefaultConfig(), [](std::string_view) {});
  std::vector<int16_t> raw(1100, -1);
  const Clock c = RateOf(driver, 1000);
  const auto begin = std::chrono::steady_clock::now();
  ASSERT_EQ(driver.DAQ_Start(1, 0, 1, raw, 1100, c.timebase, c.interval), 0);
  int16_t stopped = 0;
  int32_t retrieved = 0, previous = 0;
  bool progressive = false;
  while (!stopped) {
    ASSERT_EQ(driver.DAQ_Check(1, stopped, retrieved), 0);
    // Set once a check reports a new count strictly between nothing and the full 1100, which shows
    // that the buffer fills gradually and not in one go at the end.
    progressive |= retrieved > 0 && retrieved < 1100 && retrieved != previous;
    previous = retrieved;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  ASSERT_EQ(driver.DAQ_Clear(1), 0);
  RecordProperty("wall_seconds", std::to_string(wall));
  std::printf("real-time acquisition of 1.1 s took %.3f s of wall time\n", wall);
  EXPECT_TRUE(progressive);
  EXPECT_NEAR(Frequency(Volts(driver, 0, raw), 0.0), 10.0, 1e-9);
}

TEST(SimRealTime, TheBoardIsPacedByTheClockItIsGiven) {
  HandClock clock(1'000'000'000);
  SimDriver driver(
      DefaultConfig(), [](std::string_view) {}, &clock);
  std::vector<int16_t> raw(100);
  const Clock c = RateOf(driver, 1000);
  ASSERT_EQ(driver.DAQ_Start(1, 0, 1, raw, 100, c.timebase, c.interval), 0);
  int16_t stopped = 0;
  int32_t retrieved = 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(driver.DAQ_Check(1, stopped, retrieved), 0);
  EXPECT_EQ(retrieved, 0);
  clock.set(1'000'000'000 + 25'000'000);  // 25 ms later: samples 0 to 24 are due
  for (int i = 0; i < 2000 && retrieved < 25; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(driver.DAQ_Check(1, stopped, retrieved), 0);
  }
  EXPECT_EQ(retrieved, 25);
  EXPECT_EQ(stopped, 0);
  EXPECT_EQ(driver.DAQ_Clear(1), 0);
}

TEST(SimRealTime, ClearStopsTheFillingBeforeItReturns) {
  SimDriver driver(DefaultConfig(), [](std::string_view) {});
  std::vector<int16_t> raw(2'000'000, -1);
  ASSERT_EQ(driver.DAQ_Start(1, 0, 1, raw, 2'000'000, -3, 20), 0);  // 2 s at 1 MS/s
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  ASSERT_EQ(driver.DAQ_Clear(1), 0);
  // A filling thread still at work after the clear would change raw during the next 20 ms and make
  // it differ from this copy.
  const std::vector<int16_t> after = raw;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(raw, after);
  // The last sample was due only after 2 s, so the filler is still there: the clear cut the
  // acquisition short and did not run it to its end.
  EXPECT_EQ(raw.back(), -1);
}

}  // namespace
}  // namespace kx::sim
