#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "automation/error.h"
#include "control/fakes.h"
#include "core/analog_io.h"

namespace kx::test {
namespace {

// A control with one 12-bit board, set up for a waveform acquisition of channel 0.
struct WaveformControl : OneBoardControl {
  WaveformControl() : OneBoardControl(25) {
    control->SetActiveDevice(Variant(int32_t{1}));
    control->SetIOType(Variant(int32_t{1}));
    control->SetRate(Variant(1000.0));
    control->SetNumSamples(Variant(int32_t{8}));
    control->SetChannelString(Variant("0"));
    site.fakeDriver.calls.clear();
  }
  std::string status() { return control->faceForm().get("lblStatus").caption(); }
  const std::vector<std::string>& calls() { return site.fakeDriver.calls; }
};

TEST(EngineReentry, AHostReleasingTheControlDuringAYieldDoesNotDestroyItUnderTheRun) {
  WaveformControl c;
  std::weak_ptr<AnalogIO> watch = c.control;
  AnalogIO* raw = c.control.get();
  c.site.onYield = [&] { c.control.reset(); };
  raw->Acquire();
  // The run ended as usual, and only then did the control terminate (outputs to 0 V).
  EXPECT_TRUE(watch.expired());
  const auto clear = std::find(c.calls().begin(), c.calls().end(), "driver DAQ_Clear(1) = 0");
  ASSERT_NE(clear, c.calls().end());
  EXPECT_EQ(*(clear + 1), "driver AO_VWrite(1, 0, 0) = 0");
}

TEST(EngineReentry, ASecondRunWhileOneYieldsIsRefusedAndTheFirstEndsNormally) {
  WaveformControl c;
  std::optional<AutomationError> refused;
  c.site.onYield = [&] {
    try {
      c.control->Send();
    } catch (const AutomationError& e) {
      refused = e;
    }
  };
  EXPECT_EQ(c.control->Acquire(), Variant(int16_t{0}));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->number(), err::Busy);
  EXPECT_NE(refused->description().find("in progress"), std::string::npos);
  EXPECT_EQ(std::count(c.calls().begin(), c.calls().end(), "driver DAQ_Check(1) = 0"), 1);
  EXPECT_EQ(c.status(), "Data transfer sucessful");
  // Once it has ended, the control runs again.
  c.site.onYield = nullptr;
  EXPECT_EQ(c.control->Acquire(), Variant(int16_t{0}));
}

TEST(EngineReentry, AHostStopEndsTheRunAsTheCancelButtonDoes) {
  WaveformControl c;
  c.site.onYield = [&] { c.site.requestStop(); };
  c.control->Acquire();
  EXPECT_EQ(c.status(), "Data transfer aborted");
  EXPECT_EQ(std::count(c.calls().begin(), c.calls().end(),
                       "driver DAQ_VScale(1, 0, 1, 1, 0, 8, [8 values], [8 values]) = 0"),
            0);
  // The flag was taken: the next run goes to its end.
  c.site.onYield = nullptr;
  c.control->Acquire();
  EXPECT_EQ(c.status(), "Data transfer sucessful");
}

TEST(EngineReentry, AStopRequestedWhileNothingRunsIsDropped) {
  WaveformControl c;
  c.site.requestStop();
  c.control->Acquire();
  EXPECT_EQ(c.status(), "Data transfer sucessful");
}

}  // namespace
}  // namespace kx::test
