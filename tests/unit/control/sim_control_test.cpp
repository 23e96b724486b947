/*
 * Drives the control against the simulated board in virtual time, setting properties and calling
 * methods by name as a host does. One test sends a voltage and reads it back through an input, the
 * other makes a driver call fail once and follows the error outward.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/sim_site.h"

namespace kx {
namespace {

using test::Call;
using test::Channel;
using test::Put;
using test::SimSite;
using test::Status;
using test::VirtualBoards;

TEST(SimControl, FindsTheConfiguredBoardsAndReadsBackWhatItSends) {
  SimSite site(VirtualBoards());
  auto control = AnalogIO::Create(site);
  const auto devices = control->InstalledDevices();
  ASSERT_EQ(devices->Count(), 2);
  EXPECT_EQ(ObjectAs<KestrixDAQDevice>(*devices->FindKey("1"))->DevType, Variant("PCI-MIO-16E-4"));
  EXPECT_EQ(ObjectAs<KestrixDAQDevice>(*devices->FindKey("2"))->DevTypeCode, Variant(int32_t{263}));

  Put(*control, "ActiveDevice", Variant(int32_t{1}));
  Put(*control, "IOFunction", Variant(int32_t{1}));
  Put(*control, "ChannelString", Variant("1"));
  // The index counts records in the channel string, not board channels: record 1 is output 1 here
  // and input 15 after the string changes below.
  Channel(*control, 1)->Data = Variant(-6.4);
  EXPECT_EQ(Call(*control, "Send"), Variant(int16_t{0}));
  Put(*control, "IOFunction", Variant(int32_t{0}));
  Put(*control, "ChannelString", Variant("15"));
  EXPECT_EQ(Call(*control, "Acquire"), Variant(int16_t{0}));
  EXPECT_EQ(Status(*control), "Data acqusition sucessful");
  const double* read = Channel(*control, 1)->Data.get<double>();
  ASSERT_NE(read, nullptr);
  // The reading is quantized, so it may differ by one 12-bit step over +/-10 V, 20 / 4096 or about
  // 0.005 V.
  EXPECT_NEAR(*read, -6.4, 20.0 / 4096);
}

TEST(SimControl, AnInjectedFaultReachesTheStatusLineAndTheErrorReport) {
  SimSite site(VirtualBoards([](sim::SimConfig& c) { c.faults = {{"AI_VRead", -10999, 0, 1}}; }));
  auto control = AnalogIO::Create(site);
  Put(*control, "ActiveDevice", Variant(int32_t{1}));
  Put(*control, "ShowErrors", Variant(int32_t{1}));
  Put(*control, "ChannelString", Variant("0"));
  EXPECT_EQ(Call(*control, "Acquire"), Variant(int16_t{-1}));
  EXPECT_EQ(Status(*control), "Data acqusition error");
  EXPECT_EQ(site.reports,
            std::vector<std::string>{"AI_VRead: status -10999: Error status of the board"});
  // The same call succeeds with no setting changed, so the fault hit one reading and left the
  // control usable.
  EXPECT_EQ(Call(*control, "Acquire"), Variant(int16_t{0}));
}

}  // namespace
}  // namespace kx
