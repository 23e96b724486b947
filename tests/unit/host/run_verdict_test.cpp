// The verdict of a run, as every host takes it: good only when every board call
// succeeded, nothing stopped the run and every sample came from the board, whatever the
// control's own error box (ShowErrors) holds.

#include "host/run_verdict.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/convert.h"
#include "control/sim_site.h"
#include "host/late_bound.h"
#include "host/new_control.h"
#include "host/setting_check.h"

namespace kx {
namespace {

using test::AcquireSetup;
using test::VirtualBoards;

// A host whose site hands the control the simulated board through its watch.
class WatchedSite : public test::SimSite {
 public:
  explicit WatchedSite(const sim::SimConfig& config) : SimSite(config), watched(sim) {}
  Driver& driver() override { return watched; }
  host::WatchedDriver watched;
};

// Boards 1 and 2 of the built-in set and board 3, which has inputs and no outputs.
sim::SimConfig Boards(std::vector<sim::FaultConfig> faults = {}) {
  return VirtualBoards([&](sim::SimConfig& c) {
    c.boards.push_back(sim::BoardConfig{3, 13, {}, {}});
    c.faults = std::move(faults);
  });
}

struct Rig {
  explicit Rig(std::vector<sim::FaultConfig> faults = {}) : site(Boards(std::move(faults))) {
    control = host::NewControl(site);
  }
  host::RunVerdict run() {
    return host::JudgeRun(*control, site.watched, [this] { return control->Acquire(); });
  }
  WatchedSite site;
  std::shared_ptr<AnalogIO> control;
};

TEST(RunVerdict, AGoodScanVouchesForEverySample) {
  Rig rig;
  AcquireSetup(*rig.control, "0:1", 1000, 250);
  const host::RunVerdict v = rig.run();
  EXPECT_TRUE(v.good()) << host::VerdictReason(v);
  EXPECT_EQ(v.samples, 500);
  EXPECT_EQ(v.unvouched, 0);
  EXPECT_EQ(host::VerdictLines(v), std::vector<std::string>{"good"});
}

struct FaultCase {
  const char* name;
  const char* channels;
  sim::FaultConfig fault;
  int64_t unvouched;  // of 2 x 400 samples (one channel: 400)
};

// Each call of a waveform acquisition fails in turn, with the error box off and on: the
// verdict is the same.
TEST(RunVerdict, AFailedCallIsNeverGood) {
  const FaultCase cases[] = {
      {"scan start", "0:1", {"SCAN_Start", -10999, 0, 1}, 800},
      {"start", "0", {"DAQ_Start", -10999, 0, 1}, 400},
      {"later check", "0:1", {"DAQ_Check", -10999, 3, 1}, 800 - 300},
      {"demux", "0:1", {"SCAN_Demux", -10999, 0, 1}, 800},
      {"scale", "0:1", {"DAQ_VScale", -10999, 0, 1}, 800},
      {"rate", "0:1", {"DAQ_Rate", -10999, 0, 1}, 0},
  };
  for (const FaultCase& c : cases) {
    for (const int showErrors : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + " ShowErrors=" + std::to_string(showErrors));
      Rig rig({c.fault});
      AcquireSetup(*rig.control, c.channels, 1000, 400);
      test::Put(*rig.control, "ShowErrors", Variant(int32_t{showErrors}));
      const host::RunVerdict v = rig.run();
      EXPECT_FALSE(v.good());
      ASSERT_FALSE(v.failedCalls.empty());
      EXPECT_EQ(v.failedCalls.front().call, c.fault.operation);
      EXPECT_EQ(v.failedCalls.front().status, -10999);
      EXPECT_FALSE(v.failedCalls.front().message.empty());
      EXPECT_EQ(v.stopped, host::StopFrom::Nowhere);
      if (c.unvouched > 0) {
        EXPECT_EQ(v.unvouched, c.unvouched);
      }
      EXPECT_NE(host::VerdictReason(v).find(c.fault.operation), std::string::npos);
    }
  }
}

TEST(RunVerdict, AFailedReadingIsOneSampleItCannotVouchFor) {
  Rig rig({{"AI_VRead", -10999, 1, 1}});
  test::Put(*rig.control, "ChannelString", Variant("0:2"));
  const host::RunVerdict v = rig.run();
  EXPECT_FALSE(v.good());
  EXPECT_EQ(v.samples, 3);
  EXPECT_EQ(v.unvouched, 1);
}

TEST(RunVerdict, AStopSaysWhereItCameFrom) {
  for (const bool fromHost : {false, true}) {
    SCOPED_TRACE(fromHost ? "host" : "face");
    Rig rig;
    AcquireSetup(*rig.control, "0", 1000, 100000);
    rig.site.onYield = [&] {
      if (fromHost) {
        host::RequestStop(rig.site, rig.site.watched, host::StopFrom::Host);
      } else {
        test::Press(*rig.control, "cmdCancel");
      }
    };
    const host::RunVerdict v = rig.run();
    EXPECT_FALSE(v.good());
    EXPECT_TRUE(v.failedCalls.empty());
    EXPECT_EQ(v.stopped, fromHost ? host::StopFrom::Host : host::StopFrom::Face);
    EXPECT_EQ(v.unvouched, v.samples);
    EXPECT_EQ(host::VerdictLines(v).front(),
              fromHost ? "stopped by the host" : "stopped by the face's Cancel button");
  }
}

// The second control's failed start clears the board under the first control's run.
TEST(RunVerdict, TwoControlsOnOneBoardAreBothJudged) {
  Rig first;
  AcquireSetup(*first.control, "0", 1000, 1000);
  host::WatchedDriver otherWatch(first.site.sim);
  struct OtherSite : test::FakeSite {
    explicit OtherSite(Driver& d) : d_(d) {}
    Driver& driver() override { return d_; }
    Driver& d_;
  } other(otherWatch);
  auto second = host::NewControl(other);
  AcquireSetup(*second, "1", 1000, 1000);
  std::optional<host::RunVerdict> secondVerdict;
  first.site.onYield = [&] {
    if (secondVerdict) return;
    secondVerdict = host::JudgeRun(*second, otherWatch, [&] { return second->Acquire(); });
  };
  const host::RunVerdict v = first.run();
  ASSERT_TRUE(secondVerdict);
  EXPECT_FALSE(secondVerdict->good());
  EXPECT_FALSE(v.good()) << host::VerdictReason(v);
}

TEST(SettingCheck, ARefusedSettingKeepsThePreviousValue) {
  struct Refusal {
    const char* property;
    Variant value;
  };
  const Refusal cases[] = {
      {"IOType", Variant("waveform")}, {"ActiveDevice", Variant("9")}, {"Rate", Variant("0")},
      {"Rate", Variant("1k")},         {"NumSamples", Variant("-5")},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.property);
    Rig rig;
    test::Put(*rig.control, "ActiveDevice", Variant(int32_t{2}));
    const Variant before = host::Get(*rig.control, c.property);
    try {
      host::SetChecked(*rig.control, c.property, c.value);
      ADD_FAILURE() << "taken";
    } catch (const host::SettingRefused& e) {
      EXPECT_EQ(e.property(), c.property);
      EXPECT_NE(std::string(e.what()).find(c.property), std::string::npos);
      EXPECT_NE(std::string(e.what()).find(*c.value.get<std::string>()), std::string::npos);
    }
    EXPECT_EQ(host::Get(*rig.control, c.property), before);
  }
  Rig rig;
  host::SetChecked(*rig.control, "Rate", Variant("2500"));
  EXPECT_EQ(host::Get(*rig.control, "Rate"), Variant(2500.0));
}

TEST(SettingCheck, AnOperationTheBoardCannotDoIsRefused) {
  Rig rig;
  host::CheckOperation(*rig.control);
  test::Put(*rig.control, "ActiveDevice", Variant(int32_t{3}));
  host::CheckOperation(*rig.control);  // it acquires
  test::Put(*rig.control, "IOFunction", Variant(int32_t{1}));
  EXPECT_THROW(host::CheckOperation(*rig.control), host::OperationRefused);

  // A waveform beyond the outputs' range, which the driver would clip to full scale.
  test::Put(*rig.control, "ActiveDevice", Variant(int32_t{1}));
  test::Put(*rig.control, "IOFunction", Variant(int32_t{1}));
  test::Put(*rig.control, "IOType", Variant(int32_t{1}));
  test::Put(*rig.control, "ChannelString", Variant("0"));
  const Variant waves[] = {Variant(DoubleArray{0, {1.0, 10.5}}),
                           Variant(DoubleArray{0, {std::nan("")}}),
                           Variant(VariantArray{0, {Variant(2.0), Variant("-12")}})};
  for (const Variant& wave : waves) {
    test::Channel(*rig.control, 1)->Data = wave;
    EXPECT_THROW(host::CheckOperation(*rig.control), host::OperationRefused);
  }
  test::Channel(*rig.control, 1)->Data = Variant(DoubleArray{0, {-10.0, 10.0}});
  host::CheckOperation(*rig.control);

  WatchedSite none(VirtualBoards([](sim::SimConfig& c) { c.boards.clear(); }));
  auto empty = host::NewControl(none);
  EXPECT_THROW(host::CheckOperation(*empty), host::OperationRefused);
}

TEST(NewControl, IsRestoredAsANewDocumentGivesIt) {
  Rig rig;
  EXPECT_EQ(host::Get(*rig.control, "ActiveDevice"), Variant(int16_t{1}));
  EXPECT_GT(*TryR8(host::Get(*rig.control, "Rate"), Locale::C()), 0);
  EXPECT_GT(*TryI4(host::Get(*rig.control, "NumSamples"), Locale::C()), 0);
}

}  // namespace
}  // namespace kx
