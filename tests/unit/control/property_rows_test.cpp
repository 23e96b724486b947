#include <gtest/gtest.h>

#include <utility>

#include "core/property_table.h"

namespace kx {
namespace {

// The setters find their rows by PropertyId, by position: each id must stand at its own
// property's row, and the table must have a row for each.
TEST(PropertyRows, EachIdReachesItsOwnPropertysRow) {
  const std::pair<PropertyId, std::string_view> kIds[] = {
      {PropertyId::ActiveDevice, "ActiveDevice"},
      {PropertyId::IOFunction, "IOFunction"},
      {PropertyId::IOType, "IOType"},
      {PropertyId::ChannelString, "ChannelString"},
      {PropertyId::AIMode, "AIMode"},
      {PropertyId::ShowErrors, "ShowErrors"},
      {PropertyId::WaitForTrigger, "WaitForTrigger"},
      {PropertyId::Rate, "Rate"},
      {PropertyId::NumSamples, "NumSamples"},
      {PropertyId::NumIterations, "NumIterations"},
      {PropertyId::TriggerType, "TriggerType"},
      {PropertyId::TriggerSource, "TriggerSource"},
      {PropertyId::TriggerEdge, "TriggerEdge"},
      {PropertyId::TriggerLevel, "TriggerLevel"},
  };
  ASSERT_EQ(PropertyTable().size(), kPropertyCount);
  for (const auto& [id, name] : kIds) {
    EXPECT_EQ(Row(id).name, name);
    EXPECT_EQ(Row(id).property, id);
  }
}

}  // namespace
}  // namespace kx
