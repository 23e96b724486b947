#include "script/script_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kx {
namespace {

// The outcome of `calls` calls of AO_VWrite, one letter each: P passed, F failed.
std::string Outcomes(ScriptDriver& driver, int calls) {
  std::string outcome;
  for (int i = 0; i < calls; ++i) outcome += driver.AO_VWrite(1, 0, 0.0) == 0 ? 'P' : 'F';
  return outcome;
}

TEST(ScriptDriverFail, SkipAndCountSelectTheFailingCalls) {
  // skip is the number of calls that pass before the rule acts, and count is how many then fail.
  // No count means that failure lasts, and 0 means that it never starts: skip 1 with count 2 gives
  // PFFPPP.
  struct Case {
    int32_t skip;
    std::optional<int32_t> count;
    std::string expected;
  };
  const Case cases[] = {
      {0, std::nullopt, "FFFFFF"},
      {2, std::nullopt, "PPFFFF"},
      {1, 2, "PFFPPP"},
      {0, 1, "FPPPPP"},
      {0, 0, "PPPPPP"},
  };
  for (const Case& c : cases) {
    ScriptDriver driver;
    Outcomes(driver, 3);  // calls before the rule do not count
    driver.fail("AO_VWrite", -10, c.skip, c.count);
    EXPECT_EQ(Outcomes(driver, 6), c.expected) << "skip " << c.skip;
  }
}

TEST(ScriptDriverFail, LaterRuleReplacesAndRestartsTheCount) {
  ScriptDriver driver;
  driver.fail("AO_VWrite", -10, 1);
  EXPECT_EQ(Outcomes(driver, 2), "PF");
  // The two calls above had used up the first rule's skip. This call passes because a new rule
  // counts from zero again.
  driver.fail("AO_VWrite", -20, 1);
  EXPECT_EQ(driver.AO_VWrite(1, 0, 0.0), 0);
  EXPECT_EQ(driver.AO_VWrite(1, 0, 0.0), -20);
  // A status of 0 replaces the failure with success, which is how a test lifts a rule.
  driver.fail("AO_VWrite", 0);
  EXPECT_EQ(Outcomes(driver, 2), "PP");
  // Rules are per function.
  driver.fail("AI_VRead", -5);
  EXPECT_EQ(driver.AO_VWrite(1, 0, 0.0), 0);
}

TEST(ScriptDriverFail, FailedCallLeavesOutputsAndBuffersAlone) {
  ScriptDriver driver;
  // The board and the reading are set so that a call that got through would show: 25 in code and
  // 2.5 in volts instead of the starting -1.
  driver.board(1, 25);
  driver.reading(2.5);
  for (const char* name :
       {"AI_VRead", "DAQ_Start", "Get_DAQ_Device_Info", "DAQ_Rate", "SCAN_Demux", "DAQ_VScale"}) {
    driver.fail(name, -7);
  }
  double volts = -1.0;
  EXPECT_EQ(driver.AI_VRead(1, 0, 1, volts), -7);
  EXPECT_EQ(volts, -1.0);
  std::vector<int16_t> raw(4, 99);
  EXPECT_EQ(driver.DAQ_Start(1, 0, 1, raw, 4, 3, 10), -7);
  EXPECT_EQ(driver.SCAN_Demux(raw, 4, 2, 0), -7);
  EXPECT_EQ(raw, std::vector<int16_t>(4, 99));
  std::vector<double> scaled(4, 5.0);
  EXPECT_EQ(driver.DAQ_VScale(1, 0, 1, 1.0, 0.0, 4, raw, scaled), -7);
  EXPECT_EQ(scaled, std::vector<double>(4, 5.0));
  int32_t code = -1;
  EXPECT_EQ(driver.Get_DAQ_Device_Info(1, kInfoDeviceTypeCode, code), -7);
  EXPECT_EQ(code, -1);
  int16_t timebase = -1, interval = -1;
  EXPECT_EQ(driver.DAQ_Rate(1000.0, 0, timebase, interval), -7);
  EXPECT_EQ(timebase, -1);
  EXPECT_EQ(interval, -1);
}

TEST(ScriptDriverFail, RejectsUnknownNamesAndNegativeCounts) {
  ScriptDriver driver;
  // Names are matched by case: this one differs from AI_VRead only in its r. Throwing keeps a
  // misspelt rule from being ignored without notice.
  EXPECT_THROW(driver.fail("AI_Vread", -1), std::invalid_argument);
  EXPECT_THROW(driver.fail("", -1), std::invalid_argument);
  EXPECT_THROW(driver.fail("AI_VRead", -1, -1), std::invalid_argument);
  EXPECT_THROW(driver.fail("AI_VRead", -1, 0, -1), std::invalid_argument);
  EXPECT_NO_THROW(driver.fail("NIDAQErrorHandler", -1));
  EXPECT_EQ(driver.NIDAQErrorHandler(-10, "AI_VRead", 0), -1);
  // A run must stop on some poll, so the smallest number is 1.
  EXPECT_THROW(driver.polls(0), std::invalid_argument);
}

TEST(ScriptDriverFail, KnowsEveryOperationOfTheInterface) {
  ScriptDriver driver;
  EXPECT_EQ(std::size(kDriverOperationNames), 24u);
  for (std::string_view name : kDriverOperationNames)
    EXPECT_NO_THROW(driver.fail(std::string(name), -1)) << name;
}

TEST(ScriptDriver, BoardsAnswerTheTypeQueryOthersDoNot) {
  ScriptDriver driver;
  driver.board(1, 25);
  driver.board(2, 30);
  // Adding a board number again replaces its type code, so board 1 answers 40 and not 25.
  driver.board(1, 40);
  int32_t code = 0;
  EXPECT_EQ(driver.Get_DAQ_Device_Info(1, kInfoDeviceTypeCode, code), 0);
  EXPECT_EQ(code, 40);
  EXPECT_EQ(driver.Get_DAQ_Device_Info(2, kInfoDeviceTypeCode, code), 0);
  EXPECT_EQ(code, 30);
  code = 7;
  // An unknown board and an unknown kind of query both give -1, and code keeps its 7.
  EXPECT_EQ(driver.Get_DAQ_Device_Info(3, kInfoDeviceTypeCode, code), -1);
  EXPECT_EQ(driver.Get_DAQ_Device_Info(1, 1, code), -1);
  EXPECT_EQ(code, 7);
}

TEST(ScriptDriver, ReadingIsWhatWasSet) {
  ScriptDriver driver;
  double volts = -1.0;
  EXPECT_EQ(driver.AI_VRead(1, 0, 1, volts), 0);
  EXPECT_EQ(volts, 0.0);
  driver.reading(1.23456);
  // The reading is the same for another channel and gain: it is not divided by the gain of 10.
  EXPECT_EQ(driver.AI_VRead(1, 3, 10, volts), 0);
  EXPECT_EQ(volts, 1.23456);
}

TEST(ScriptDriver, AcquisitionStopsOnTheNthPollOfEachRun) {
  ScriptDriver driver;
  driver.polls(3);
  std::vector<int16_t> raw(300);
  ASSERT_EQ(driver.DAQ_Start(1, 0, 1, raw, 300, 3, 10), 0);
  // Each poll reports its share of the 300 samples: 300 x 1 / 3 = 100, then 200, then 300 with the
  // stop. Polling after the end repeats the last answer.
  const std::pair<int16_t, int32_t> expected[] = {{0, 100}, {0, 200}, {1, 300}, {1, 300}};
  for (auto [stopped, retrieved] : expected) {
    int16_t s = -1;
    int32_t r = -1;
    ASSERT_EQ(driver.DAQ_Check(1, s, r), 0);
    EXPECT_EQ(s, stopped);
    EXPECT_EQ(r, retrieved);
  }
  // A scan is a new run.
  ASSERT_EQ(driver.SCAN_Start(1, raw, 300, 3, 10, 3, 0), 0);
  int16_t stopped = -1;
  int32_t retrieved = -1;
  // The first run had already stopped, so a 0 here can only come from a poll count that SCAN_Start
  // set back.
  driver.DAQ_Check(1, stopped, retrieved);
  EXPECT_EQ(stopped, 0);
}

TEST(ScriptDriver, GenerationStopsOnTheNthPollAndReportsTheLoad) {
  ScriptDriver driver;
  const std::vector<int16_t> channels = {0}, raw = {1, 2, 3, 4};
  ASSERT_EQ(driver.WFM_Load(1, 1, channels, raw, 4, 5, 0), 0);
  driver.polls(2);
  ASSERT_EQ(driver.WFM_Group_Control(1, 1, 1), 0);
  struct Poll {
    int16_t stopped;
    int32_t iterations, points;
  };
  // Half of the 4 points are reported at the first of two polls. The iterations stay 0 until the
  // stop, when the loaded 5 appears together with all 4 points.
  for (Poll want : {Poll{0, 0, 2}, Poll{1, 5, 4}}) {
    int16_t stopped = -1;
    int32_t iterations = -1, points = -1;
    ASSERT_EQ(driver.WFM_Check(1, 0, stopped, iterations, points), 0);
    EXPECT_EQ(stopped, want.stopped);
    EXPECT_EQ(iterations, want.iterations);
    EXPECT_EQ(points, want.points);
  }
  // Ending the group starts nothing; starting it again does.
  driver.WFM_Group_Control(1, 1, 0);
  int16_t stopped = -1;
  int32_t iterations = 0, points = 0;
  driver.WFM_Check(1, 0, stopped, iterations, points);
  EXPECT_EQ(stopped, 1);
  driver.WFM_Group_Control(1, 1, 1);
  driver.WFM_Check(1, 0, stopped, iterations, points);
  EXPECT_EQ(stopped, 0);
}

TEST(ScriptDriver, StartFillsARampWithinCountAndBuffer) {
  ScriptDriver driver;
  // The ramp starts again at 0 after 32767, the largest 16-bit value, so index 32768 holds 0. The
  // buffer is one longer than the count to show that the fill ends there.
  std::vector<int16_t> raw(32770, -1);
  ASSERT_EQ(driver.DAQ_Start(1, 0, 1, raw, 32769, 3, 10), 0);
  EXPECT_EQ(raw[0], 0);
  EXPECT_EQ(raw[32767], 32767);
  EXPECT_EQ(raw[32768], 0);
  EXPECT_EQ(raw[32769], -1);  // beyond the count
  std::vector<int16_t> small(3, -1);
  ASSERT_EQ(driver.SCAN_Start(1, small, 10, 3, 10, 3, 0), 0);  // count beyond the buffer
  EXPECT_EQ(small, (std::vector<int16_t>{0, 1, 2}));
}

TEST(ScriptDriver, DemuxGivesOneBlockPerChannel) {
  ScriptDriver driver;
  std::vector<int16_t> raw(12);
  ASSERT_EQ(driver.SCAN_Start(1, raw, 12, 3, 10, 3, 0), 0);
  ASSERT_EQ(driver.SCAN_Demux(raw, 12, 3, 0), 0);
  // The scans were 0 1 2, 3 4 5 and so on, so channel 0 owns every third value from 0: 0, 3, 6, 9.
  EXPECT_EQ(raw, (std::vector<int16_t>{0, 3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 11}));

  const std::vector<int16_t> before = raw;
  // The refused cases are no channels, 11 samples that do not divide by 3, 15 samples in a buffer
  // of 12, and a negative total. Each must be caught before a sample moves, as the comparison
  // below shows.
  for (auto [total, channels] : {std::pair{12, 0}, {11, 3}, {15, 3}, {-3, 3}}) {
    EXPECT_EQ(driver.SCAN_Demux(raw, total, static_cast<int16_t>(channels), 0),
              ScriptDriver::kBadCountStatus)
        << total << " " << channels;
  }
  EXPECT_EQ(raw, before);
}

TEST(ScriptDriver, ScalingBothWays) {
  ScriptDriver driver;
  const std::vector<int16_t> raw = {1000, -500, 1, 7};
  std::vector<double> volts(4, 9.0);
  ASSERT_EQ(driver.DAQ_VScale(1, 0, 1, 1.0, 0.0, 3, raw, volts), 0);
  // One volt is 1000 codes, so code 1 is 0.001. The count of 3 leaves the fourth element at 9.0.
  EXPECT_EQ(volts, (std::vector<double>{1.0, -0.5, 0.001, 9.0}));

  const std::vector<double> out = {
      -2.5, 0.0004, 40.0, -40.0, std::numeric_limits<double>::quiet_NaN(), 1.0};
  std::vector<int16_t> codes(6, 99);
  ASSERT_EQ(driver.WFM_Scale(1, 0, 5, 1.0, out, codes), 0);
  // 40 V would be code 40000, so it stops at 32767, and -40 V stops at -32768. 0.0004 V is 0.4 of
  // a code and becomes 0. NaN also becomes 0, and needs care because converting it to an integer
  // is undefined in C++.
  EXPECT_EQ(codes, (std::vector<int16_t>{-2500, 0, 32767, -32768, 0, 99}));
}

TEST(ScriptDriver, RatesGiveTimebase3AndTheNearestIntervalOfAtLeast2) {
  struct Case {
    double rate;
    int16_t daqStatus, daqInterval;
    int16_t wfmStatus;
    int32_t wfmInterval;
  };
  const int16_t bad = ScriptDriver::kBadRateStatus;
  const double inf = std::numeric_limits<double>::infinity();
  // The interval is 10000 / rate, rounded and at least 2: a rate of 3 gives 3333, and 1e6 gives
  // 0.01, raised to 2. A rate of 0.1 needs 100000, which fits the 32-bit interval of WFM_Rate but
  // not the 16-bit one of DAQ_Rate. An expected -1 is the starting value, left untouched by a
  // refused call.
  const Case cases[] = {
      {1000.0, 0, 10, 0, 10},    {3.0, 0, 3333, 0, 3333},
      {1.0, 0, 10000, 0, 10000}, {5000.0, 0, 2, 0, 2},
      {1e6, 0, 2, 0, 2},         {0.1, bad, -1, 0, 100000},
      {0.0, bad, -1, bad, -1},   {-5.0, bad, -1, bad, -1},
      {inf, bad, -1, bad, -1},   {std::nan(""), bad, -1, bad, -1},
  };
  ScriptDriver driver;
  for (const Case& c : cases) {
    int16_t timebase = -1, interval = -1;
    EXPECT_EQ(driver.DAQ_Rate(c.rate, 0, timebase, interval), c.daqStatus) << c.rate;
    EXPECT_EQ(interval, c.daqInterval) << c.rate;
    EXPECT_EQ(timebase, c.daqStatus == 0 ? 3 : -1) << c.rate;
    int16_t wfmTimebase = -1;
    int32_t wfmInterval = -1;
    EXPECT_EQ(driver.WFM_Rate(c.rate, 0, wfmTimebase, wfmInterval), c.wfmStatus) << c.rate;
    EXPECT_EQ(wfmInterval, c.wfmInterval) << c.rate;
  }
}

}  // namespace
}  // namespace kx
