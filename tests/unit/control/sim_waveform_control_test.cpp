#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "control/sim_site.h"

// Waveform acquisitions of the control on the simulated board's built-in signals, in
// virtual time: input 0 a 5 V sine at 10 Hz, input 1 a 2 V square at 25 Hz, input 2 an
// 8 V triangle at 5 Hz, PFI0 a 10 Hz square wave.

namespace kx {
namespace {

using namespace test;

TEST(SimWaveform, OneChannelHoldsTheConfiguredSine) {
  SimSite site(VirtualBoards());
  auto c = AnalogIO::Create(site);
  AcquireSetup(*c, "0", 1000, 1000);
  EXPECT_EQ(Call(*c, "Acquire"), Variant(int16_t{0}));
  EXPECT_EQ(Status(*c), "Data transfer sucessful");
  EXPECT_EQ(Channel(*c, 1)->DeltaT, Variant(0.001));
  const std::vector<double> v = Volts(*c, 1);
  ASSERT_EQ(v.size(), 1000u);
  EXPECT_NEAR(v[0], 0.0, kStep);
  EXPECT_NEAR(Frequency(v, 0.0, 0.001), 10.0, 1e-9);
  EXPECT_NEAR(Peak(v), 5.0, kStep);
}

// A scan converts its channels one after the other at the rate, so each channel is
// sampled at the rate divided by the number of channels.
TEST(SimWaveform, AScanHoldsEachChannelsSignalInTheOrderGiven) {
  SimSite site(VirtualBoards());
  auto c = AnalogIO::Create(site);
  AcquireSetup(*c, "2,0,1", 3000, 1000);
  EXPECT_EQ(Call(*c, "Acquire"), Variant(int16_t{0}));
  EXPECT_EQ(Status(*c), "Data transfer sucessful");
  struct Expected {
    int32_t record;
    double frequency;
    double amplitude;
    double tolerance;  // the triangle's peak falls between two samples
  };
  for (const Expected& e : {Expected{1, 5.0, 8.0, 0.11 + kStep}, Expected{2, 10.0, 5.0, kStep},
                            Expected{3, 25.0, 2.0, kStep}}) {
    const std::vector<double> v = Volts(*c, e.record);
    ASSERT_EQ(v.size(), 1000u);
    EXPECT_NEAR(Frequency(v, 0.0, 0.001), e.frequency, 1e-9) << "record " << e.record;
    EXPECT_NEAR(Peak(v), e.amplitude, e.tolerance) << "record " << e.record;
  }
}

// The first falling edge of PFI0 comes 50 ms after the start, at the triangle's peak.
TEST(SimWaveform, ADigitalTriggerStartsOnTheFallingEdgeOfPfi0) {
  SimSite site(VirtualBoards());
  auto c = AnalogIO::Create(site);
  AcquireSetup(*c, "2", 1000, 100);
  Put(*c, "WaitForTrigger", Variant(int32_t{1}));
  Put(*c, "TriggerType", Variant(int32_t{0}));
  std::string waiting;
  site.onYield = [&] {
    if (waiting.empty()) waiting = Status(*c);
  };
  EXPECT_EQ(Call(*c, "Acquire"), Variant(int16_t{0}));
  EXPECT_EQ(waiting, "Waiting for digital trigger at PFI0");
  const std::vector<double> v = Volts(*c, 1);
  EXPECT_NEAR(v[0], 8.0, kStep);
  EXPECT_LT(v[1], v[0]);
}

// The data start at the level, going the way the edge says, whether the sine is the
// only channel or the first of a scan.
TEST(SimWaveform, AnAnalogTriggerOnTheFirstChannelStartsAtTheLevel) {
  struct Case {
    const char* channels;
    double rate;  // 1 kS/s per channel
    int32_t edge;
    double level;
  };
  // The level as the driver gets it is a multiple of 5 V / 128; one sample of the sine
  // moves it by at most 2 pi x 10 Hz x 5 V / 1 kS/s.
  const double slack = 5.0 / 128 + 2 * std::numbers::pi * 10 * 5 / 1000 + kStep;
  for (const Case& k : {Case{"0", 1000, 0, 2.5}, Case{"0", 1000, 1, 2.5}, Case{"0", 1000, 0, -1.0},
                        Case{"0,2", 2000, 1, -3.0}, Case{"0,2", 2000, 0, 4.0}}) {
    SCOPED_TRACE(std::string(k.channels) + (k.edge == 0 ? " rising at " : " falling at ") +
                 std::to_string(k.level));
    SimSite site(VirtualBoards());
    auto c = AnalogIO::Create(site);
    AcquireSetup(*c, k.channels, k.rate, 200);
    Put(*c, "WaitForTrigger", Variant(int32_t{1}));
    Put(*c, "TriggerType", Variant(int32_t{1}));
    Put(*c, "TriggerSource", Variant(int32_t{1}));
    Put(*c, "TriggerEdge", Variant(k.edge));
    Put(*c, "TriggerLevel", Variant(k.level));
    std::string waiting;
    site.onYield = [&] {
      if (waiting.empty()) waiting = Status(*c);
    };
    EXPECT_EQ(Call(*c, "Acquire"), Variant(int16_t{0}));
    EXPECT_EQ(waiting, "Waiting for Analog trigger at Channel 0");
    const std::vector<double> v = Volts(*c, 1);
    const double sign = k.edge == 0 ? 1.0 : -1.0;
    EXPECT_GE(sign * (v[0] - k.level), -5.0 / 128) << v[0];
    EXPECT_NEAR(v[0], k.level, slack);
    EXPECT_GT(sign * (v[1] - v[0]), 0.0);
  }
}

// PFI0 is silent: the trigger never comes, and Cancel ends the wait. The board is then
// free for the next acquisition.
TEST(SimWaveform, CancelEndsAWaitForATriggerThatNeverComes) {
  SimSite site(VirtualBoards([](sim::SimConfig& config) { config.boards[0].pfi0.frequency = 0; }));
  auto c = AnalogIO::Create(site);
  AcquireSetup(*c, "0", 1000, 100);
  Put(*c, "WaitForTrigger", Variant(int32_t{1}));
  Put(*c, "TriggerType", Variant(int32_t{0}));
  const Variant before = Channel(*c, 1)->Data;
  site.onYield = [&] {
    if (site.yields == 20) Press(*c, "cmdCancel");
  };
  EXPECT_EQ(Call(*c, "Acquire"), Variant(int16_t{0}));
  EXPECT_EQ(site.yields, 20);
  EXPECT_EQ(Status(*c), "Data transfer aborted");
  EXPECT_EQ(Channel(*c, 1)->Data, before);
  EXPECT_TRUE(
      c->faceForm().isInFront(*c->faceForm().find("cmdAqSend"), *c->faceForm().find("cmdCancel")));

  site.onYield = {};
  Put(*c, "WaitForTrigger", Variant(int32_t{0}));
  EXPECT_EQ(Call(*c, "Acquire"), Variant(int16_t{0}));
  EXPECT_EQ(Status(*c), "Data transfer sucessful");
  EXPECT_EQ(Volts(*c, 1).size(), 100u);
}

}  // namespace
}  // namespace kx
