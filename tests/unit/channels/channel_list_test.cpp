/*
 * Tests the list that turns channel text such as "0:2" into a collection of records keyed by
 * channel number. Parsing again reuses the records of channels that are still named. Gains are
 * then checked against a device, and a collection supplied from outside may hold items that are no
 * records.
 */
#include "channels/channel_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "automation/error.h"

namespace kx {
namespace {

// Positions start at 1, and an item without a key shows as "?".
std::vector<std::string> Keys(ChannelList& list) {
  std::vector<std::string> keys;
  const std::shared_ptr<Collection> channels = list.collection();
  for (int32_t i = 1; i <= channels->Count(); ++i) keys.push_back(channels->KeyAt(i).value_or("?"));
  return keys;
}

TEST(ChannelList, AChannelNamedAgainKeepsItsRecord) {
  ChannelList list;
  EXPECT_FALSE(list.parse("0:2", Locale::C()));
  EXPECT_EQ(Keys(list), (std::vector<std::string>{"0", "1", "2"}));
  const std::shared_ptr<KestrixDAQChannel> one = list.at(2);
  ASSERT_TRUE(one);
  one->Data = Variant(1.5);

  // The order in the text does not matter: the keys come out as 1, 5, so channel 1 moves from
  // position 2 to 1 with its data.
  EXPECT_FALSE(list.parse("5,1", Locale::C()));
  EXPECT_EQ(Keys(list), (std::vector<std::string>{"1", "5"}));
  EXPECT_EQ(list.at(1), one);
  EXPECT_EQ(one->Data, Variant(1.5));
  EXPECT_EQ(list.at(3), nullptr);

  const std::shared_ptr<Collection> before = list.collection();
  EXPECT_TRUE(list.parse("", Locale::C()));
  // Parsing makes a new collection and leaves the one a caller still holds alone.
  EXPECT_NE(list.collection(), before);
  EXPECT_EQ(list.collection()->Count(), 0);
}

TEST(ChannelList, BringsEveryGainIntoTheDevicesSet) {
  ChannelList list;
  list.parse("0,1", Locale::C());
  list.recordAt(1).AIGain = Variant(int16_t{10});
  list.recordAt(2).AIGain = Variant("5");
  KestrixDAQDevice board;
  board.AllowedAIGains = 1;  // 1, 10, 100
  list.checkGains(&board, Locale::C());
  EXPECT_EQ(list.recordAt(1).AIGain, Variant(int16_t{10}));
  // 5 is not in the set and becomes 1, stored as a number although it was given as text.
  EXPECT_EQ(list.recordAt(2).AIGain, Variant(int16_t{1}));
}

TEST(ChannelList, AHostsItemOfAnotherKindIsNoRecord) {
  ChannelList list;
  auto channels = Collection::Create();
  channels->Add(Variant("not a channel"), "0");
  list.replace(channels);
  // The lookup by at answers null for a foreign item, while recordAt raises.
  EXPECT_EQ(list.at(1), nullptr);
  try {
    list.recordAt(1);
    FAIL() << "an item of another kind was taken for a record";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), err::TypeMismatch);
  }
}

}  // namespace
}  // namespace kx
