#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "control/sim_site.h"

// Generations of the control on the simulated board, in virtual time, read back through
// input 14, which sees output 0. A host with two controls on one board lets a user send
// from one face while the other acquires: here the acquiring control's first yield runs
// the generating control's Send to its end, and the acquisition then finds what the
// output did meanwhile at its own sample instants.

namespace kx {
namespace {

using namespace test;

// One period of a 4 V sine, 100 points: 10 Hz at 1000 updates per second.
DoubleArray OnePeriod() {
  std::vector<double> a;
  for (int j = 0; j < 100; ++j) a.push_back(4.0 * std::sin(2 * std::numbers::pi * j / 100));
  return DoubleArray{0, std::move(a)};
}

struct TwoControlsOnOneBoard {
  TwoControlsOnOneBoard() : generatorSite(site.sim) {
    reader = AnalogIO::Create(site);
    generator = AnalogIO::Create(generatorSite);
    AcquireSetup(*reader, "14", 1000, 1000);
    Put(*generator, "ActiveDevice", Variant(int32_t{1}));
    Put(*generator, "IOType", Variant(int32_t{1}));
    Put(*generator, "IOFunction", Variant(int32_t{1}));
    Put(*generator, "ChannelString", Variant("0"));
    Put(*generator, "Rate", Variant(1000.0));
    Channel(*generator, 1)->Data = Variant(OnePeriod());
    site.onYield = [this] {
      if (site.yields == 1) sent = Call(*generator, "Send");
    };
  }

  SimSite site{VirtualBoards()};
  SharedBoardSite generatorSite;
  std::shared_ptr<AnalogIO> reader;
  std::shared_ptr<AnalogIO> generator;
  Variant sent;
};

TEST(SimGeneration, TheIterationsAskedForAreReadBackThroughTheLoopback) {
  TwoControlsOnOneBoard t;
  Put(*t.generator, "NumIterations", Variant(int32_t{3}));
  EXPECT_EQ(Call(*t.reader, "Acquire"), Variant(int16_t{0}));
  EXPECT_EQ(t.sent, Variant(int16_t{0}));
  EXPECT_EQ(Status(*t.generator), "Data transfer sucessful");
  EXPECT_EQ(Channel(*t.generator, 1)->DeltaT, Variant(0.001));
  const std::vector<double> v = Volts(*t.reader, 1);
  EXPECT_EQ(Crossings(v, 2.0), 3);
  EXPECT_NEAR(Frequency(v, 2.0, 0.001), 10.0, 1e-9);
  EXPECT_NEAR(Peak(v), 4.0, 2 * kStep);
  // After the last iteration the output returns to 0 V.
  EXPECT_NEAR(v.back(), 0.0, kStep);
}

// A control as created repeats its waveform 0 times, which plays until the user presses
// Cancel (a setter keeps at least 1): here after the fifth check, each of which lets a
// hundred points (one period) out.
TEST(SimGeneration, AnEndlessGenerationStopsWhenTheUserPressesCancel) {
  TwoControlsOnOneBoard t;
  EXPECT_EQ(Get(*t.generator, "NumIterations"), Variant(int32_t{0}));
  t.generatorSite.onYield = [&t] {
    if (t.generatorSite.yields == 5) Press(*t.generator, "cmdCancel");
  };
  EXPECT_EQ(Call(*t.reader, "Acquire"), Variant(int16_t{0}));
  EXPECT_EQ(t.generatorSite.yields, 5);
  EXPECT_EQ(t.sent, Variant(int16_t{0}));
  EXPECT_EQ(Status(*t.generator), "Data transfer aborted");
  const std::vector<double> v = Volts(*t.reader, 1);
  EXPECT_EQ(Crossings(v, 2.0), 5);
  EXPECT_NEAR(v.back(), 0.0, kStep);
}

// A fault of the board during a waveform run reaches the error report under the call's
// name, the failed start a second time under its check's.
TEST(SimGeneration, InjectedFaultsOfWaveformRunsReachTheErrorReport) {
  struct Case {
    const char* operation;
    int32_t ioFunction;
    std::vector<std::string> reports;
  };
  const std::string board = ": status -10999: Error status of the board";
  // The start of a generation that failed to load is refused by the board itself.
  const std::string unloaded = ": status -10415: No waveform has been loaded for this channel";
  for (const Case& k :
       {Case{"DAQ_Start", 0, {"DAQ_Start" + board, "DAQ_Check" + board}},
        Case{"DAQ_Check", 0, {"DAQ_Check" + board}},
        Case{"WFM_Load",
             1,
             {"WFM_Load" + board, "WFM_Group_Control/START" + unloaded, "WFM_Check" + unloaded}},
        Case{"WFM_Check", 1, {"WFM_Check" + board}}}) {
    SCOPED_TRACE(k.operation);
    SimSite site(VirtualBoards([&](sim::SimConfig& c) {
      c.faults = {{k.operation, -10999, 0, 1}};
    }));
    auto c = AnalogIO::Create(site);
    AcquireSetup(*c, "0", 1000, 100);
    Put(*c, "ShowErrors", Variant(int32_t{1}));
    Put(*c, "IOFunction", Variant(k.ioFunction));
    Put(*c, "NumIterations", Variant(int32_t{1}));
    if (k.ioFunction == 1) Channel(*c, 1)->Data = Variant(OnePeriod());
    EXPECT_EQ(Call(*c, "Acquire"), Variant(int16_t{0}));
    EXPECT_EQ(site.reports, k.reports);
    EXPECT_EQ(Status(*c), "Data transfer sucessful");
  }
}

}  // namespace
}  // namespace kx
