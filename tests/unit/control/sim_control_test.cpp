#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "automation/dispatch.h"
#include "control/fakes.h"
#include "core/analog_io.h"
#include "devices/records.h"
#include "sim/sim_driver.h"

namespace kx {
namespace {

// A host whose driver is the simulated board, in virtual time, with the given faults.
class SimSite : public test::FakeSite {
 public:
  explicit SimSite(std::vector<sim::FaultConfig> faults = {})
      : sim(Config(std::move(faults)),
            [this](std::string_view line) { reports.emplace_back(line); }) {}
  Driver& driver() override { return sim; }

  std::vector<std::string> reports;
  sim::SimDriver sim;

 private:
  static sim::SimConfig Config(std::vector<sim::FaultConfig> faults) {
    sim::SimConfig config = sim::DefaultConfig();
    config.clock = sim::ClockMode::VirtualTime;
    config.faults = std::move(faults);
    return config;
  }
};

void Put(AnalogIO& c, const char* name, Variant value) {
  const Variant args[] = {std::move(value)};
  ASSERT_TRUE(HostInvokeByName(c, name, MemberKind::Put, args).ok()) << name;
}

Variant Call(AnalogIO& c, const char* name) {
  const CallResult r = HostInvokeByName(c, name, MemberKind::Method, {});
  EXPECT_TRUE(r.ok()) << name;
  return r.value;
}

std::shared_ptr<KestrixDAQChannel> Channel(AnalogIO& c, int32_t index) {
  return ObjectAs<KestrixDAQChannel>(c.Channels()->Item(Variant(index)));
}

std::string Status(AnalogIO& c) { return c.faceForm().find("lblStatus")->caption(); }

TEST(SimControl, FindsTheConfiguredBoardsAndReadsBackWhatItSends) {
  SimSite site;
  auto control = AnalogIO::Create(site);
  const auto devices = control->InstalledDevices();
  ASSERT_EQ(devices->Count(), 2);
  EXPECT_EQ(ObjectAs<KestrixDAQDevice>(*devices->FindKey("1"))->DevType, Variant("PCI-MIO-16E-4"));
  EXPECT_EQ(ObjectAs<KestrixDAQDevice>(*devices->FindKey("2"))->DevTypeCode, Variant(int32_t{263}));

  Put(*control, "ActiveDevice", Variant(int32_t{1}));
  Put(*control, "IOFunction", Variant(int32_t{1}));
  Put(*control, "ChannelString", Variant("1"));
  Channel(*control, 1)->Data = Variant(-6.4);
  EXPECT_EQ(Call(*control, "Send"), Variant(int16_t{0}));
  Put(*control, "IOFunction", Variant(int32_t{0}));
  Put(*control, "ChannelString", Variant("15"));
  EXPECT_EQ(Call(*control, "Acquire"), Variant(int16_t{0}));
  EXPECT_EQ(Status(*control), "Data acqusition sucessful");
  const double* read = Channel(*control, 1)->Data.get<double>();
  ASSERT_NE(read, nullptr);
  EXPECT_NEAR(*read, -6.4, 20.0 / 4096);
}

TEST(SimControl, AnInjectedFaultReachesTheStatusLineAndTheErrorReport) {
  SimSite site({{"AI_VRead", -10999, 0, 1}});
  auto control = AnalogIO::Create(site);
  Put(*control, "ActiveDevice", Variant(int32_t{1}));
  Put(*control, "ShowErrors", Variant(int32_t{1}));
  Put(*control, "ChannelString", Variant("0"));
  EXPECT_EQ(Call(*control, "Acquire"), Variant(int16_t{-1}));
  EXPECT_EQ(Status(*control), "Data acqusition error");
  EXPECT_EQ(site.reports,
            std::vector<std::string>{"AI_VRead: status -10999: Error status of the board"});
  EXPECT_EQ(Call(*control, "Acquire"), Variant(int16_t{0}));
}

}  // namespace
}  // namespace kx
