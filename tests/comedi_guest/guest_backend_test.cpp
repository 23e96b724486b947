// The backend against the kernel's comedi_test board: values come from the kernel's
// driver, not from a model of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "board/timebases.h"
#include "comedi/comedi_status.h"
#include "guest_board.h"

namespace kx::test {
namespace {

TEST(GuestBackend, TheTestBoardIsDeviceOneAndNotInTheCatalog) {
  GuestBoard b;
  int32_t code = -2;
  EXPECT_EQ(b.driver.Get_DAQ_Device_Info(1, kInfoDeviceTypeCode, code), 0);
  EXPECT_EQ(code, -1);
  ASSERT_EQ(b.reports.size(), 1u);
  EXPECT_NE(b.reports[0].find("\"comedi_test\""), std::string::npos) << b.reports[0];
  EXPECT_EQ(b.driver.Get_DAQ_Device_Info(2, kInfoDeviceTypeCode, code), board::status::kNoBoard);
}

TEST(GuestBackend, OutputsReadBackOnTheInputsWithinOneStep) {
  GuestBoard b;
  for (int16_t channel : {0, 1}) {
    for (double v : {-9.5, -1.0, 0.0, 2.5, 7.25}) {
      ASSERT_EQ(b.driver.AO_VWrite(1, channel, v), 0);
      double volts = 99;
      ASSERT_EQ(b.driver.AI_VRead(1, channel, 1, volts), 0);
      EXPECT_NEAR(volts, v, kStep16) << "channel " << channel;
    }
  }
  double volts = 0;
  EXPECT_EQ(b.driver.AO_VWrite(1, 0, 10.5), board::status::kBadVoltage);
  EXPECT_EQ(b.driver.AI_VRead(1, 99, 1, volts), board::status::kBadChannel);
  EXPECT_EQ(b.driver.AI_VRead(1, 0, 0, volts), board::status::kBadGain);
  EXPECT_EQ(b.driver.AO_VWrite(1, 0, 0.0), 0);
}

// Polls as the engine does, for at most `seconds`.
int16_t PollUntilStopped(Driver& d, double seconds, int32_t& retrieved) {
  int16_t stopped = 0, status = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Ends on a stop, on a nonzero status or at the deadline. A timeout leaves status 0, the same as
  // success, so the expectation after the loop is what makes the test fail then.
  while (stopped == 0 && status == 0 && std::chrono::steady_clock::now() < end) {
    status = d.DAQ_Check(1, stopped, retrieved);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(stopped || status) << "the acquisition did not end in time";
  return status;
}

// A finished fixed-count command keeps its subdevice busy until cleared: two in a row.
TEST(GuestBackend, AcquisitionsRunOneAfterTheOther) {
  GuestBoard b;
  int16_t timebase = 0, interval = 0;
  ASSERT_EQ(b.driver.DAQ_Rate(5000, 0, timebase, interval), 0);
  for (int run = 0; run < 2; ++run) {
    // A sample the driver failed to fill would keep 12345, about 3.77 V at gain 1, and miss the 1
    // V check.
    std::vector<int16_t> raw(500, 12345);
    std::vector<double> volts(500);
    int32_t retrieved = 0;
    ASSERT_EQ(b.driver.DAQ_Start(1, 1, 1, raw, 500, timebase, interval), 0) << "run " << run;
    EXPECT_EQ(PollUntilStopped(b.driver, 10, retrieved), 0);
    EXPECT_EQ(retrieved, 500);
    ASSERT_EQ(b.driver.DAQ_VScale(1, 1, 1, 1.0, 0.0, 500, raw, volts), 0);
    for (double v : volts) EXPECT_NEAR(std::abs(v), 1.0, 0.01);  // the square wave
    EXPECT_EQ(b.driver.DAQ_Clear(1), 0);
  }
}

TEST(GuestBackend, ACancelledRunLeavesTheBoardFree) {
  GuestBoard b;
  int16_t timebase = 0, interval = 0, stopped = 0;
  int32_t retrieved = 0;
  ASSERT_EQ(b.driver.DAQ_Rate(1000, 0, timebase, interval), 0);
  std::vector<int16_t> raw(100000);
  ASSERT_EQ(b.driver.DAQ_Start(1, 0, 1, raw, 100000, timebase, interval), 0);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(b.driver.DAQ_Check(1, stopped, retrieved), 0);
  EXPECT_EQ(stopped, 0);
  EXPECT_EQ(b.driver.DAQ_Clear(1), 0);
  EXPECT_EQ(b.driver.DAQ_Check(1, stopped, retrieved), board::status::kNotStarted);
  std::vector<int16_t> next(100);
  ASSERT_EQ(b.driver.DAQ_Start(1, 0, 1, next, 100, timebase, interval), 0);
  EXPECT_EQ(PollUntilStopped(b.driver, 10, retrieved), 0);
  EXPECT_EQ(b.driver.DAQ_Clear(1), 0);
}

// The test board's clock counts whole microseconds: a rate between two is given the
// nearest it keeps, and 2 MS/s, beyond its fastest, is refused naming 1 MS/s.
TEST(GuestBackend, RatesGetTheNearestClockTheBoardKeeps) {
  GuestBoard b;
  int32_t code = 0;
  ASSERT_EQ(b.driver.Get_DAQ_Device_Info(1, kInfoDeviceTypeCode, code), 0);
  b.reports.clear();
  const std::pair<double, int64_t> rounded[] = {
      {3000, 333000}, {7000, 143000}, {30000, 33000}, {300000, 3000}, {0.5, 2'000'000'000}};
  for (const auto& [rate, periodNs] : rounded) {
    int16_t timebase = 0, interval = 0;
    ASSERT_EQ(b.driver.DAQ_Rate(rate, 0, timebase, interval), 0) << rate;
    EXPECT_EQ(board::ClockPeriod(timebase, interval), periodNs) << rate;
    std::vector<int16_t> raw(4);
    EXPECT_EQ(b.driver.DAQ_Start(1, 0, 1, raw, 4, timebase, interval), 0) << rate;
    EXPECT_EQ(b.driver.DAQ_Clear(1), 0);
  }
  EXPECT_TRUE(b.reports.empty()) << b.reports.front();
  int16_t timebase = 0, interval = 0;
  EXPECT_EQ(b.driver.DAQ_Rate(2e6, 0, timebase, interval), board::status::kBadRate);
  std::vector<int16_t> raw(100);
  EXPECT_EQ(b.driver.DAQ_Start(1, 0, 1, raw, 100, 0, 0), board::status::kBadRate);
  ASSERT_EQ(b.reports.size(), 1u);
  EXPECT_NE(b.reports[0].find("the nearest rate it can: 1000000 S/s"), std::string::npos)
      << b.reports[0];
  int16_t stopped = 0;
  int32_t retrieved = 0;
  EXPECT_EQ(b.driver.DAQ_Check(1, stopped, retrieved), board::status::kNotStarted);
}

TEST(GuestBackend, TriggersTheTestBoardLacksAreNotSupported) {
  GuestBoard b;
  int16_t timebase = 0, interval = 0;
  ASSERT_EQ(b.driver.DAQ_Rate(1000, 0, timebase, interval), 0);
  std::vector<int16_t> raw(100);
  // This trigger is refused as soon as it is configured. The one below is refused only by
  // DAQ_Start, since selecting its signal and configuring it both return 0.
  EXPECT_EQ(b.driver.Configure_HW_Analog_Trigger(1, 27050, 0, 160, 11020, 28100),
            comedi::status::kTriggerNotSupported);
  ASSERT_EQ(b.driver.Select_Signal(1, 20900, 28100, 18100), 0);
  ASSERT_EQ(b.driver.DAQ_Config(1, 1, 0), 0);
  EXPECT_EQ(b.driver.DAQ_Start(1, 0, 1, raw, 100, timebase, interval),
            comedi::status::kTriggerNotSupported);
  // With the configuration and the signal changed back, the same start succeeds, so the refusal
  // left nothing held.
  ASSERT_EQ(b.driver.DAQ_Config(1, 0, 0), 0);
  ASSERT_EQ(b.driver.Select_Signal(1, 20900, 11400, 15900), 0);
  EXPECT_EQ(b.driver.DAQ_Start(1, 0, 1, raw, 100, timebase, interval), 0);
  EXPECT_EQ(b.driver.DAQ_Clear(1), 0);
}

// Another process holds the board's input in a command: a clear status at once.
TEST(GuestBackend, ABoardBusyInAnotherProcessIsAStatus) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child opens its own GuestBoard after the fork, and the parent opens one only later, so
    // the two share no open device.
    GuestBoard other;
    int16_t timebase = 0, interval = 0;
    other.driver.DAQ_Rate(1000, 0, timebase, interval);
    std::vector<int16_t> raw(100000);
    const int16_t s = other.driver.DAQ_Start(1, 0, 1, raw, 100000, timebase, interval);
    const char answer = s == 0 ? 'y' : 'n';
    (void)!write(ready[1], &answer, 1);
    // Keeps the process, and with it the 100 s command, alive until the parent kills it.
    pause();
    _exit(0);
  }
  char answer = 0;
  // Blocks until the child has tried its start; without this the parent could reach the board
  // first.
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  GuestBoard b;
  int16_t timebase = 0, interval = 0;
  ASSERT_EQ(b.driver.DAQ_Rate(1000, 0, timebase, interval), 0);
  std::vector<int16_t> raw(100);
  EXPECT_EQ(b.driver.DAQ_Start(1, 0, 1, raw, 100, timebase, interval), comedi::status::kBusy);
  double volts = 0;
  EXPECT_EQ(b.driver.AI_VRead(1, 0, 1, volts), comedi::status::kBusy);
  // The kernel closes a dead process's files, which ends its command. Waiting for the child makes
  // sure that has happened before the last read expects the board free.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(b.driver.AI_VRead(1, 0, 1, volts), 0);
}

// While the output command plays, the inputs read back its levels. The test board plays
// its output on the kernel's timer ticks, several points a tick; seven levels, a prime
// number, let the ticks end on different ones.
TEST(GuestBackend, AGenerationReadsBackOnTheInputs) {
  GuestBoard b;
  const std::vector<double> levels = {-6.0, -4.0, -2.0, 1.0, 3.0, 5.0, 7.0};
  std::vector<int16_t> raw(7);
  const int16_t channels[] = {0};
  int16_t timebase = 0, stopped = 0;
  int32_t interval = 0, iterations = 0, points = 0;
  ASSERT_EQ(b.driver.WFM_Scale(1, 0, 7, 1.0, levels, raw), 0);
  // Seven points repeated 40 times make 280, and at 1000 points per second they play for 0.28 s.
  ASSERT_EQ(b.driver.WFM_Load(1, 1, channels, raw, 7, 40, 0), 0);
  ASSERT_EQ(b.driver.WFM_Rate(1000, 0, timebase, interval), 0);
  ASSERT_EQ(b.driver.WFM_ClockRate(1, 1, 0, timebase, interval, 0), 0);
  // Starts the output, so the scaled points, the load and the clock rate must be in place before
  // it.
  ASSERT_EQ(b.driver.WFM_Group_Control(1, 1, 1), 0);
  std::vector<double> seen;
  int16_t status = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (stopped == 0 && status == 0 && std::chrono::steady_clock::now() < end) {
    status = b.driver.WFM_Check(1, 0, stopped, iterations, points);
    double volts = 0;
    if (b.driver.AI_VRead(1, 0, 1, volts) == 0) seen.push_back(volts);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(points, 280);
  EXPECT_EQ(iterations, 40);
  int distinct = 0;
  for (double level : levels) {
    const bool found = std::any_of(seen.begin(), seen.end(),
                                   [&](double v) { return std::abs(v - level) <= kStep16; });
    distinct += found;
  }
  // Three of the seven are enough, because reads catch the level at which a tick ended and can
  // miss the others.
  EXPECT_GE(distinct, 3);
  for (double v : seen) {
    // 0 V is no level of the waveform but is accepted for reads made while it is not playing.
    const bool known =
        std::abs(v) <= kStep16 || std::any_of(levels.begin(), levels.end(),
                                              [&](double l) { return std::abs(v - l) <= kStep16; });
    EXPECT_TRUE(known) << v;
  }
  // Clears the finished generation before the single-point write uses the same output.
  EXPECT_EQ(b.driver.WFM_Group_Control(1, 1, 0), 0);
  EXPECT_EQ(b.driver.AO_VWrite(1, 0, 0.0), 0);
}

// A recording of 10 s at 100 kS/s on each of 2 channels (conversions 5 us apart) through
// the ring loses no sample: every return of the sawtooth on input 0 (0.1 s, 10 000 scans
// of 10 us) comes exactly one period after the one before.
TEST(GuestBackend, ARecordingLosesNoSample) {
  GuestBoard b;
  const int16_t channels[] = {0, 1};
  const int16_t gains[] = {1, 1};
  int16_t timebase = 0, interval = 0, ready = 0, stopped = 0, s = 0;
  int32_t points = 0;
  ASSERT_EQ(b.driver.DAQ_Rate(200000, 0, timebase, interval), 0);
  ASSERT_EQ(board::ClockPeriod(timebase, interval), 5000);
  ASSERT_EQ(b.driver.SCAN_Setup(1, 2, channels, gains), 0);
  ASSERT_EQ(b.driver.DAQ_Ring_Config(1, 1), 0);
  std::vector<int16_t> ring(40000), half(20000);
  ASSERT_EQ(b.driver.SCAN_Start(1, ring, 40000, timebase, interval, 0, 0), 0);
  constexpr int64_t kScans = 1'000'000;
  int64_t scan = 0, lastWrap = -1, wraps = 0, uneven = 0;
  int16_t previous = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  while (scan < kScans && s == 0 && std::chrono::steady_clock::now() < end) {
    s = b.driver.DAQ_Ring_Check(1, ready, stopped);
    if (s == 0 && ready) s = b.driver.DAQ_Ring_Transfer(1, half, 20000, points, stopped);
    if (s != 0 || !ready) {
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      continue;
    }
    for (int32_t i = 0; i < points; i += 2, ++scan) {
      if (scan > 0 && half[i] < previous - 3277) {  // the sawtooth drops 2 V, 1 V is 3277
        if (lastWrap >= 0 && scan - lastWrap != 10000) ++uneven;
        lastWrap = scan;
        ++wraps;
      }
      previous = half[i];
    }
  }
  EXPECT_EQ(s, 0);
  EXPECT_EQ(scan, kScans);
  EXPECT_GE(wraps, 99);
  EXPECT_EQ(uneven, 0);
  EXPECT_EQ(b.driver.DAQ_Clear(1), 0);
}

}  // namespace
}  // namespace kx::test
