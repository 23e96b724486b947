#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "automation/property_bag.h"
#include "control/fakes.h"
#include "core/analog_io.h"

namespace kx {
namespace {

// A bag in memory that notes the names it is asked for and given, in turn.
class NotingBag : public PropertyBag {
 public:
  std::optional<Variant> find(std::string_view name) const override {
    found.emplace_back(name);
    return entries.find(name);
  }
  void store(std::string_view name, const Variant& value) override {
    stored.emplace_back(name);
    entries.store(name, value);
  }
  MemoryPropertyBag entries;
  mutable std::vector<std::string> found;
  std::vector<std::string> stored;
};

// A document keeps the board before what depends on it, the type before the function on
// restoring (but not on saving), and a send's voltages after the channel string.
TEST(PersistenceOrder, EntriesAreWrittenAndRestoredInTheirOrder) {
  test::OneBoardControl c(25);  // a board with outputs
  const std::vector<std::pair<std::string, Variant>> settings = {
      {"ActiveDevice", Variant(int16_t{1})},
      {"IOType", Variant(0)},
      {"IOFunction", Variant(1)},
      {"ChannelString", Variant("0:1")},
      {"ShowErrors", Variant(1)},
      {"WaitForTrigger", Variant(1)},
      {"Rate", Variant(500.0)},
      {"NumSamples", Variant(7)},
      {"NumIterations", Variant(3)},
      {"TriggerType", Variant(1)},
      {"TriggerSource", Variant(1)},
      {"TriggerEdge", Variant(1)},
      {"TriggerLevel", Variant(2.5)}};
  for (const auto& [name, value] : settings) {
    const DispId id = *AnalogIO::Interface().idOfName(name);
    c.control->invoke(id, MemberKind::Put, std::span(&value, 1));
  }
  NotingBag saved;
  c.control->WriteProperties(saved);
  EXPECT_EQ(saved.stored,
            (std::vector<std::string>{"IOFunction", "ChannelString", "VoltageCount",
                                      "VoltageString", "AIMode", "ShowErrors", "WaitForTrigger",
                                      "Rate", "NumSamples", "NumIterations", "TriggerType",
                                      "TriggerSource", "TriggerEdge", "TriggerLevel"}));

  NotingBag restored;
  restored.entries = saved.entries;
  c.control->ReadProperties(restored);
  EXPECT_EQ(restored.found,
            (std::vector<std::string>{
                "ActiveDevice", "IOType", "IOFunction", "ChannelString", "VoltageCount",
                "VoltageString", "AIMode", "ShowErrors", "WaitForTrigger", "Rate", "NumSamples",
                "NumIterations", "TriggerType", "TriggerSource", "TriggerEdge", "TriggerLevel"}));
}

}  // namespace
}  // namespace kx
