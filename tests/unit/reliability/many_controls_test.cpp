// Thousands of controls in one process, and controls that their host releases while an
// operation yields: each goes when its last holder lets go, with its collections and
// records, and nothing of it is left behind (the sanitizer build checks for leaks).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "automation/collection.h"
#include "core/analog_io.h"
#include "devices/records.h"
#include "logged_host.h"

namespace kx::test {
namespace {

// One host's control, with its own site as every control has.
struct Placed {
  std::unique_ptr<LoggedSite> site = std::make_unique<LoggedSite>();
  std::shared_ptr<AnalogIO> control;
  explicit Placed(int32_t typeCode) {
    site->script.board(1, typeCode);
    control = AnalogIO::Create(*site);
  }
};

// What must go with a control: itself, its collections and the records in them.
struct Watch {
  std::weak_ptr<AnalogIO> control;
  std::weak_ptr<Collection> channels;
  std::weak_ptr<Collection> devices;
  std::weak_ptr<Dispatch> record;
  explicit Watch(const std::shared_ptr<AnalogIO>& c)
      : control(c), channels(c->Channels()), devices(c->InstalledDevices()) {
    if (c->Channels()->Count() > 0) record = *c->Channels()->At(1).get<ObjectRef>();
  }
  bool gone() const {
    return control.expired() && channels.expired() && devices.expired() && record.expired();
  }
};

TEST(ManyControls, ThousandsCreatedUsedAndReleasedInOneProcess) {
  constexpr int kControls = 3000;
  std::vector<Placed> placed;
  std::vector<Watch> watches;
  placed.reserve(kControls);
  for (int i = 0; i < kControls; ++i) {
    Placed& p = placed.emplace_back(i % 2 ? 25 : 39);
    p.control->SetActiveDevice(Variant(int32_t{1}));
    p.control->SetChannelString(Variant(std::to_string(i % 16) + ",3"));
    if (i % 3 == 0) {
      p.control->SetIOType(Variant(int32_t{1}));
      p.control->SetRate(Variant(1000.0));
      p.control->SetNumSamples(Variant(int32_t{8}));
    }
    p.control->Acquire();
    watches.emplace_back(p.control);
  }
  // Released in an order of their own, not the order of creation.
  std::shuffle(placed.begin(), placed.end(), std::mt19937(7));
  for (Placed& p : placed) {
    const std::string last = p.site->log.empty() ? "" : p.site->log.back();
    p.control.reset();
    // Terminating set the board's outputs to 0 V.
    EXPECT_NE(p.site->log.back(), last);
  }
  for (const Watch& w : watches) ASSERT_TRUE(w.gone());
}

TEST(ManyControls, ARecordTheHostHoldsOutlivesItsControl) {
  std::shared_ptr<Dispatch> kept;
  {
    Placed p(25);
    p.control->SetChannelString(Variant("2"));
    kept = *p.control->Channels()->At(1).get<ObjectRef>();
  }
  auto record = std::dynamic_pointer_cast<KestrixDAQChannel>(kept);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Number, Variant(int16_t{2}));
}

struct Release {
  std::string name;
  std::function<void(AnalogIO&)> setUp;
};

// Listed by its name: the function object's bytes change from one discovery to the next.
void PrintTo(const Release& release, std::ostream* os) { *os << release.name; }

class ReleasedDuringAYield : public ::testing::TestWithParam<Release> {};

// The host lets go of the control at the first yield and asks for a stop at the next, as
// a window that closes its document does. The run ends, and the control goes with it.
TEST_P(ReleasedDuringAYield, TheRunEndsAndTheControlGoes) {
  Placed p(25);
  p.control->SetActiveDevice(Variant(int32_t{1}));
  p.control->SetIOType(Variant(int32_t{1}));
  p.control->SetRate(Variant(1000.0));
  p.control->SetNumSamples(Variant(int32_t{16}));
  GetParam().setUp(*p.control);
  p.site->script.polls(1000000);
  const Watch watch(p.control);
  p.site->onYield = [&] {
    if (p.site->yields == 1) p.control.reset();
    if (p.site->yields == 2) p.site->requestStop();
  };
  AnalogIO* running = p.control.get();
  running->Acquire();
  EXPECT_TRUE(watch.gone());
  EXPECT_EQ(p.site->yields, 2);
  EXPECT_EQ(p.site->log.back(), "driver AO_VWrite(1, 2, 0) = 0");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReleasedDuringAYield,
    ::testing::Values(Release{"OneChannel", [](AnalogIO& c) { c.SetChannelString(Variant("0")); }},
                      Release{"TriggeredScan",
                              [](AnalogIO& c) {
                                c.SetWaitForTrigger(Variant(int32_t{1}));
                                c.SetTriggerType(Variant(int32_t{1}));
                                c.SetChannelString(Variant("0,4,2"));
                              }},
                      Release{"Generation",
                              [](AnalogIO& c) {
                                c.SetIOFunction(Variant(int32_t{1}));
                                c.SetChannelString(Variant("1"));
                                ObjectAs<KestrixDAQChannel>(c.Channels()->At(1))->Data =
                                    Variant(DoubleArray{0, {0.5, 1.5}});
                              }}),
    [](const ::testing::TestParamInfo<Release>& info) { return info.param.name; });

}  // namespace
}  // namespace kx::test
