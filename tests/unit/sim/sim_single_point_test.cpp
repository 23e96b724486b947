#include <gtest/gtest.h>

#include <cmath>

#include "board/status_codes.h"
#include "sim/sim_fixture.h"

namespace kx::sim {
namespace {

using test::Sim;
using test::VirtualDefault;

using test::kStep;

TEST(SimQuery, AnswersTheConfiguredTypeCodesAndNothingElse) {
  Sim sim(VirtualDefault());
  int32_t value = -2;
  EXPECT_EQ(sim.driver.Get_DAQ_Device_Info(1, kInfoDeviceTypeCode, value), 0);
  EXPECT_EQ(value, 206);
  EXPECT_EQ(sim.driver.Get_DAQ_Device_Info(2, kInfoDeviceTypeCode, value), 0);
  EXPECT_EQ(value, 263);
  value = -2;
  for (int16_t device : {0, 3, 16, 17}) {
    EXPECT_EQ(sim.driver.Get_DAQ_Device_Info(device, kInfoDeviceTypeCode, value),
              board::status::kNoBoard);
  }
  EXPECT_EQ(sim.driver.Get_DAQ_Device_Info(1, 15301, value), board::status::kBadInfoType);
  EXPECT_EQ(value, -2);
}

TEST(SimSinglePoint, WhatIsSentIsReadBackThroughTheLoopbackWithinOneStep) {
  Sim sim(VirtualDefault());
  for (double sent : {2.5, -7.3, 0.001, 9.99, -10.0}) {
    ASSERT_EQ(sim.driver.AO_VWrite(1, 0, sent), 0);
    // The opposite voltage on the other output would expose swapped channels.
    ASSERT_EQ(sim.driver.AO_VWrite(1, 1, -sent), 0);
    double read = 99, other = 99;
    ASSERT_EQ(sim.driver.AI_VRead(1, 14, 1, read), 0);
    ASSERT_EQ(sim.driver.AI_VRead(1, 15, 1, other), 0);
    EXPECT_NEAR(read, sent, kStep) << sent;
    // For -10.0 this output is sent +10 V, but the highest code reads 2047 * kStep = 9.9951 V.
    // That is exactly one step off, which EXPECT_NEAR still accepts.
    EXPECT_NEAR(other, -sent, kStep) << sent;
  }
}

TEST(SimSinglePoint, ReadingsAreQuantisedAndClipAtTheRangeOfTheGain) {
  Sim sim(VirtualDefault());
  ASSERT_EQ(sim.driver.AO_VWrite(1, 0, 2.5), 0);
  double volts = 0;
  ASSERT_EQ(sim.driver.AI_VRead(1, 14, 10, volts), 0);  // the range is +/-1 V at gain 10
  // 2.5 V at gain 10 would need code 5120, so the reading stops at 2047, about 0.9995 V. The
  // negative side below reaches -2048, exactly -1 V.
  EXPECT_DOUBLE_EQ(volts, 2047 * kStep / 10);
  ASSERT_EQ(sim.driver.AO_VWrite(1, 0, -2.5), 0);
  ASSERT_EQ(sim.driver.AI_VRead(1, 14, 10, volts), 0);
  EXPECT_DOUBLE_EQ(volts, -2048 * kStep / 10);
  ASSERT_EQ(sim.driver.AO_VWrite(1, 0, 0.01), 0);
  ASSERT_EQ(sim.driver.AI_VRead(1, 14, 100, volts), 0);
  EXPECT_NEAR(volts, 0.01, kStep);  // the output's own step
  // remainder measures to the nearest multiple, so a reading a hair below a whole code gives a
  // tiny negative number, where fmod would give nearly a full step.
  EXPECT_NEAR(std::remainder(volts, kStep / 100), 0.0, 1e-15);
}

TEST(SimSinglePoint, ArgumentsTheBoardDoesNotHaveAreRefused) {
  Sim sim(VirtualDefault());
  double volts = 0;
  EXPECT_EQ(sim.driver.AI_VRead(3, 0, 1, volts), board::status::kNoBoard);
  EXPECT_EQ(sim.driver.AI_VRead(1, 16, 1, volts), board::status::kBadChannel);
  EXPECT_EQ(sim.driver.AI_VRead(1, -1, 1, volts), board::status::kBadChannel);
  EXPECT_EQ(sim.driver.AI_VRead(1, 0, 3, volts), board::status::kBadGain);
  EXPECT_EQ(sim.driver.AI_VRead(2, 0, 1, volts), board::status::kBadChannel);  // output only
  EXPECT_EQ(sim.driver.AO_VWrite(1, 2, 0.0), board::status::kBadChannel);
  EXPECT_EQ(sim.driver.AO_VWrite(2, 7, 1.0), 0);
  EXPECT_EQ(sim.driver.AO_VWrite(2, 8, 1.0), board::status::kBadChannel);
  EXPECT_EQ(sim.driver.AO_VWrite(1, 0, 10.5), board::status::kBadVoltage);
  EXPECT_EQ(sim.driver.AO_VWrite(1, 0, std::nan("")), board::status::kBadVoltage);
}

TEST(SimFaults, AnOperationFailsAfterGoodCallsForTheGivenCount) {
  SimConfig config = VirtualDefault();
  // The fields are operation, status, good calls first, and number of failures. AI_VRead passes
  // once, fails twice and recovers on call 4; DAQ_Rate fails from its first call without end.
  config.faults = {{"AI_VRead", -4711, 1, 2}, {"DAQ_Rate", 33, 0, std::nullopt}};
  Sim sim(config);
  double volts = 0;
  EXPECT_EQ(sim.driver.AI_VRead(1, 0, 1, volts), 0);
  EXPECT_EQ(sim.driver.AI_VRead(1, 0, 1, volts), -4711);
  EXPECT_EQ(sim.driver.AI_VRead(1, 0, 1, volts), -4711);
  EXPECT_EQ(sim.driver.AI_VRead(1, 0, 1, volts), 0);
  int16_t timebase = 0, interval = 0;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sim.driver.DAQ_Rate(1000, 0, timebase, interval), 33);
}

TEST(SimErrorReport, GivesTheMessageOfANonzeroStatusAndNothingForZero) {
  Sim sim(VirtualDefault());
  EXPECT_EQ(sim.driver.NIDAQErrorHandler(0, "AI_VRead", 0), 0);
  EXPECT_TRUE(sim.reports.empty());
  sim.driver.NIDAQErrorHandler(board::status::kBadChannel, "AI_VRead", 0);
  sim.driver.NIDAQErrorHandler(-4711, "WFM_Group_Control/START", 0);
  sim.driver.NIDAQErrorHandler(12, "DAQ_Check", 0);
  EXPECT_EQ(sim.reports, (std::vector<std::string>{
                             "AI_VRead: status -10403: The board has no such channel",
                             "WFM_Group_Control/START: status -4711: Error status of the board",
                             "DAQ_Check: status 12: Warning status of the board"}));
}

TEST(SimRates, ChooseTheTimebaseAndIntervalClosestToThePeriod) {
  Sim sim(VirtualDefault());
  struct Case {
    double rate;
    int16_t status, timebase;
    int32_t interval;
  };
  const Case cases[] = {
      {1e6, 0, -3, 20},
      {1000, 0, -3, 20000},
      {10e6, 0, -3, 2},
      {3, 0, 3, 3333},
      {0.1, 0, 4, 10000},
      {20e6, board::status::kBadRate, 0, 0},
      {0, board::status::kBadRate, 0, 0},
      {-5, board::status::kBadRate, 0, 0},
      {1e-4, board::status::kBadRate, 0, 0},
  };
  for (const Case& c : cases) {
    int16_t timebase = 0, interval = 0;
    EXPECT_EQ(sim.driver.DAQ_Rate(c.rate, 0, timebase, interval), c.status) << c.rate;
    if (c.status) continue;
    EXPECT_EQ(timebase, c.timebase) << c.rate;
    EXPECT_EQ(interval, c.interval) << c.rate;
  }
  int16_t timebase = 0;
  int32_t interval = 0;
  EXPECT_EQ(sim.driver.WFM_Rate(1e-4, 0, timebase, interval), 0);  // a 32-bit interval
  EXPECT_EQ(timebase, 2);
  EXPECT_EQ(interval, 1000000000);
  EXPECT_EQ(sim.driver.WFM_Rate(1000, 1, timebase, interval), board::status::kBadMode);
}

}  // namespace
}  // namespace kx::sim
