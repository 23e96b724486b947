#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "automation/collection.h"
#include "automation/dispatch.h"
#include "control/fakes.h"
#include "core/analog_io.h"
#include "devices/records.h"

namespace kx {
namespace {

using test::FakeSite;

class ChannelString : public ::testing::Test {
 protected:
  // Declared before control so that it is destroyed after it; the control is created on this site.
  FakeSite site;
  std::shared_ptr<AnalogIO> control = AnalogIO::Create(site);

  void Put(const std::string& s) {
    const Variant value(s);
    const CallResult r = HostInvokeByName(*control, "ChannelString", MemberKind::Put, {&value, 1});
    // A failed assertion leaves only this helper, not the calling test. It also means that
    // malformed text must be accepted without an error: "abc" yields no channels, not a failed
    // call.
    ASSERT_TRUE(r.ok()) << r.error->description();
  }

  std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    const auto channels = control->Channels();
    // Positions in the collection run from 1 to Count, not from 0.
    for (int32_t i = 1; i <= channels->Count(); ++i)
      keys.push_back(channels->KeyAt(i).value_or("?"));
    return keys;
  }

  std::vector<int16_t> Numbers() {
    std::vector<int16_t> numbers;
    const auto channels = control->Channels();
    for (int32_t i = 1; i <= channels->Count(); ++i) {
      const auto record = ObjectAs<KestrixDAQChannel>(channels->At(i));
      const int16_t* n = record ? record->Number.get<int16_t>() : nullptr;
      // -999 marks an entry that is no channel record or whose Number does not hold an int16_t. No
      // case expects that value, so a wrong type fails the comparison.
      numbers.push_back(n ? *n : int16_t{-999});
    }
    return numbers;
  }

  // Gives null both for a missing key and for an item of another kind, so callers can test for
  // absence.
  std::shared_ptr<KestrixDAQChannel> Channel(const std::string& key) {
    const Variant* item = control->Channels()->FindKey(key);
    return item ? ObjectAs<KestrixDAQChannel>(*item) : nullptr;
  }

  tk::Element& Face(const char* name) { return control->faceForm().get(name); }

  // Every entry is a channel record reachable under its own key, and no key is missing.
  void ExpectConsistent() {
    const auto channels = control->Channels();
    for (int32_t i = 1; i <= channels->Count(); ++i) {
      const auto& key = channels->KeyAt(i);
      ASSERT_TRUE(key.has_value()) << "position " << i;
      // Comparing addresses shows that the key leads to this very slot, so two entries can't share
      // a key.
      ASSERT_EQ(channels->FindKey(*key), &channels->At(i)) << "key " << *key;
      ASSERT_NE(ObjectAs<KestrixDAQChannel>(channels->At(i)), nullptr);
    }
  }
};

// The keys are texts and the numbers are parsed values; they differ where the text has spaces,
// signs, leading zeros or decimals.
struct FormCase {
  const char* text;
  std::vector<std::string> keys;
  std::vector<int16_t> numbers;
};

TEST_F(ChannelString, EachFormOnAnEmptyCollection) {
  // In a list each piece keeps its exact text as key, and its value is rounded half to even, so
  // 1.5 and 2.5 both give 2. Pieces that are no number or don't fit 16 bits are skipped, and a
  // repeated key counts once. A range must be the whole string, so "1,2:4" leaves just 1. Its ends
  // are cut to -32768 and 32767, making "32766:32769" two channels; equal ends give none.
  const std::vector<FormCase> cases = {
      {"1,4,7", {"1", "4", "7"}, {1, 4, 7}},
      {"1:3", {"1", "2", "3"}, {1, 2, 3}},
      {"5:2", {"5", "4", "3", "2"}, {5, 4, 3, 2}},
      {"3:3", {}, {}},
      {"1,,x,2", {"1", "2"}, {1, 2}},
      {"1,2:4", {"1"}, {1}},
      {"1,2,", {"1", "2"}, {1, 2}},
      {" 7 ", {" 7 "}, {7}},
      {"+3,-2, 04", {"+3", "-2", " 04"}, {3, -2, 4}},
      {"1.5,2.5", {"1.5", "2.5"}, {2, 2}},
      {"1,1,01", {"1", "01"}, {1, 1}},
      {"1,40000,-32769,2", {"1", "2"}, {1, 2}},
      {"32766:32769", {"32766", "32767"}, {32766, 32767}},
      {"-32770:-32767", {"-32768", "-32767"}, {-32768, -32767}},
      {"40000:50000", {}, {}},
      {"-2:1e0", {"-2", "-1", "0", "1"}, {-2, -1, 0, 1}},
      {" 2 : 0 ", {"2", "1", "0"}, {2, 1, 0}},
      {"1:2:3", {}, {}},
      {"a:3", {}, {}},
      {"2147483648:1", {}, {}},
      {"40000", {}, {}},
      {"abc", {}, {}},
      {":", {}, {}},
      {",", {}, {}},
      {"  -  1, + 2,--3,1 2,\t4", {"\t4"}, {4}},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Without this reset, records from the previous case would keep their places and change the
    // expected order.
    Put("");
    Put(c.text);
    EXPECT_EQ(Keys(), c.keys);
    EXPECT_EQ(Numbers(), c.numbers);
    ExpectConsistent();
  }
}

TEST_F(ChannelString, NewRecordsAndTheFaceShowTheFirstChannel) {
  Put("1,4,7");
  for (const char* key : {"1", "4", "7"}) {
    const auto record = Channel(key);
    ASSERT_NE(record, nullptr) << key;
    EXPECT_EQ(record->Data, Variant(0.0));
    EXPECT_EQ(record->AIGain, Variant(int16_t{1}));
    EXPECT_TRUE(record->DeltaT.isEmpty());
  }
  EXPECT_EQ(Face("txtChanStr").text(), "1,4,7");
  EXPECT_EQ(Face("txtChan").text(), "1");
  EXPECT_EQ(Face("txtVoltage").text(), "0");
  EXPECT_EQ(Face("txtAIGain").text(), "1");
  EXPECT_EQ(Face("optAIChannel").caption(), "Channel 1");
  // The spinner counts positions, not channel numbers: its maximum is 3 for three channels, though
  // the last of them is channel 7.
  EXPECT_EQ(Face("spnChan").max(), 3);
  EXPECT_EQ(Face("spnChan").value(), 1);
}

// Both ends are included, and a from above to gives an empty list.
std::vector<std::string> RangeKeys(int from, int to) {
  std::vector<std::string> keys;
  for (int k = from; k <= to; ++k) keys.push_back(std::to_string(k));
  return keys;
}

struct SequenceCase {
  const char* first;
  const char* second;
  std::vector<std::string> keys;
};

TEST_F(ChannelString, ReparseKeepsNamedRecordsInPlaceAndRemovesTheRest) {
  // Surviving records keep their old order and new ones are appended in the order of the new text,
  // so "3,1" followed by "1,2,3" gives 3, 1, 2. Spelling matters: "1" goes when the text names
  // "01", yet "01" stays beside a new "1" when the text names "1".
  const std::vector<SequenceCase> cases = {
      {"1,2", "2,3", {"2", "3"}},
      {"3,1", "1,2,3", {"3", "1", "2"}},
      {"1", "01", {"01"}},
      {"01", "1", {"01", "1"}},
      // A record goes with its channel whatever key it was written under.
      {"07", "3", {"3"}},
      {"01,1", "2", {"2"}},
      {"1,2", "3:3", {}},
      {"1,2", "abc", {}},
      {"1:5", "5:1", {"1", "2", "3", "4", "5"}},
      {"0:99", "99:0", RangeKeys(0, 99)},  // more than the 64 of a board without a count
      {"1,4,7", "1,4,7", {"1", "4", "7"}},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    Put("");
    Put(c.first);
    // Holding the old records keeps their addresses in use, so a newly created record can't pass
    // for an old one in the comparison below.
    std::map<std::string, std::shared_ptr<KestrixDAQChannel>> before;
    for (const std::string& key : Keys()) before[key] = Channel(key);
    Put(c.second);
    EXPECT_EQ(Keys(), c.keys);
    ExpectConsistent();
    for (const std::string& key : Keys()) {
      if (before.contains(key)) {
        EXPECT_EQ(Channel(key), before[key]) << "replaced: " << key;
      }
    }
  }
}

TEST_F(ChannelString, RecordsThatStayKeepTheirFields) {
  Put("1,2");
  const auto two = Channel("2");
  two->Data = Variant(3.5);
  two->AIGain = Variant(int16_t{10});
  two->DeltaT = Variant(0.001);
  Put("2,3");
  EXPECT_EQ(Keys(), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(Channel("2"), two);
  EXPECT_EQ(two->Data, Variant(3.5));
  EXPECT_EQ(two->AIGain, Variant(int16_t{10}));
  EXPECT_EQ(two->DeltaT, Variant(0.001));
  // With channel 1 gone, channel 2 is first and the face shows its stored gain of 10, not the 1 of
  // a new record.
  EXPECT_EQ(Face("txtChan").text(), "2");
  EXPECT_EQ(Face("txtAIGain").text(), "10");
  EXPECT_EQ(Face("spnChan").max(), 2);

  const auto three = Channel("3");
  Put("2,3");
  EXPECT_EQ(Channel("2"), two);
  EXPECT_EQ(Channel("3"), three);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"2", "3"}));
}

// Keys match without regard to case, so a previous number text that differs from a named
// key only in case must not take the named record with it.
TEST_F(ChannelString, RecordTheStringNamesStaysWhateverItsNumberReads) {
  Put("1e0,2");
  const auto named = Channel("1e0");
  // The number now reads "1E0" while the key stays "1e0".
  named->Number = Variant("1E0");
  Put("1e0");
  EXPECT_EQ(Keys(), std::vector<std::string>{"1e0"});
  EXPECT_EQ(Channel("1e0"), named);
}

TEST_F(ChannelString, FirstChannelFollowsTheCollectionOrder) {
  Put("3,1");
  Put("1,2,3");
  EXPECT_EQ(Face("txtChan").text(), "3");
  EXPECT_EQ(Face("optAIChannel").caption(), "Channel 3");
  EXPECT_EQ(Face("spnChan").max(), 3);
  // Position 1 now holds channel 3, so the spinner value and the caption differ.
  EXPECT_EQ(Face("spnChan").value(), 1);
}

TEST_F(ChannelString, EmptyStringReplacesTheCollectionAndClearsTheBoxes) {
  Put("1,2");
  const auto old = control->Channels();
  Put("");
  // An empty string installs a new collection instead of emptying the current one.
  EXPECT_NE(control->Channels(), old);
  EXPECT_EQ(control->Channels()->Count(), 0);
  EXPECT_EQ(old->Count(), 2);  // a host that still holds the old collection keeps its records
  EXPECT_EQ(Face("txtChan").text(), "");
  EXPECT_EQ(Face("txtVoltage").text(), "");
  EXPECT_EQ(Face("txtAIGain").text(), "");
  EXPECT_EQ(Face("optAIChannel").caption(), "Channel 1");
  EXPECT_EQ(Face("spnChan").max(), 0);
  EXPECT_EQ(Face("spnChan").value(), 1);
}

TEST_F(ChannelString, StringWithoutChannelsRemovesThePreviousOnesAndKeepsTheBoxes) {
  Put("1,2");
  Channel("1")->AIGain = Variant(int16_t{5});
  // Repeating the same text brings the changed gain to the face, so the 5 checked below is a value
  // that really was displayed.
  Put("1,2");
  const auto same = control->Channels();
  Put("abc");
  // Unlike the empty string, text without valid channels empties the existing collection in place,
  // so a host holding it sees the records go.
  EXPECT_EQ(control->Channels(), same);
  EXPECT_EQ(same->Count(), 0);
  EXPECT_EQ(Face("txtChan").text(), "1");
  EXPECT_EQ(Face("txtVoltage").text(), "0");
  EXPECT_EQ(Face("txtAIGain").text(), "5");
  EXPECT_EQ(Face("optAIChannel").caption(), "Channel 1");
  EXPECT_EQ(Face("spnChan").max(), 0);
  EXPECT_EQ(Face("spnChan").value(), 1);
}

TEST_F(ChannelString, ArrayDataLeavesOnlyTheVoltageBoxAsItWas) {
  Put("5,6");
  Channel("5")->Data = Variant(1.23456);
  Put("5,6");
  // The box shows four decimals, rounded.
  EXPECT_EQ(Face("txtVoltage").text(), "1.2346");
  Channel("5")->Data = Variant(DoubleArray{0, {1.0, 2.0}});
  Channel("5")->AIGain = Variant(int16_t{2});
  Put("5,6");
  // An array has no single voltage to show, so the old text stays while the gain box moves on to
  // 2.
  EXPECT_EQ(Face("txtVoltage").text(), "1.2346");
  EXPECT_EQ(Face("txtAIGain").text(), "2");
  EXPECT_EQ(Face("txtChan").text(), "5");
  EXPECT_EQ(Channel("5")->Data, Variant(DoubleArray{0, {1.0, 2.0}}));
}

// The parse must not depend on the active device's channel count: every channel the
// string names stays, whatever the board.
TEST_F(ChannelString, MoreChannelsThanTheActiveDeviceHasAreAllKept) {
  FakeSite small;
  small.fakeDriver.script.board(1, 49);  // an eight-channel board
  auto c = AnalogIO::Create(small);
  c->SetActiveDevice(Variant(int16_t{1}));
  c->SetChannelString(Variant("0:20"));
  const auto tenth = ObjectAs<KestrixDAQChannel>(*c->Channels()->FindKey("10"));
  tenth->Data = Variant(4.0);
  // The reversed range names the same 21 channels, so nothing moves and key "0" stays first.
  c->SetChannelString(Variant("20:0"));
  EXPECT_EQ(c->Channels()->Count(), 21);
  EXPECT_EQ(c->Channels()->KeyAt(1), "0");
  EXPECT_EQ(ObjectAs<KestrixDAQChannel>(*c->Channels()->FindKey("10")), tenth);
  EXPECT_EQ(tenth->Data, Variant(4.0));
}

struct HugeCase {
  std::string name;
  std::string text;
  int32_t count;
  const char* firstKey;
  const char* lastKey;
};

// Leaves a comma at the end, so 3 gives "0,1,2,"; the empty last piece adds no channel.
std::string CountingList(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::to_string(i) + ",";
  return s;
}

TEST_F(ChannelString, HugeAndHostileStringsStayBoundedAndConsistent) {
  // A list of 100000 items keeps 0 to 32767, which is 32768 channels. A range can reach 65536, the
  // whole 16-bit span, and it must be cut before it is walked: the widest one covers over four
  // billion numbers.
  const std::vector<HugeCase> cases = {
      {"100000 items", CountingList(100000), 32768, "0", "32767"},
      {"gigantic range", "0:2000000000", 32768, "0", "32767"},
      {"range beyond both ends", "-40000:40000", 65536, "-32768", "32767"},
      {"widest falling range", "2147483647:-2147483648", 65536, "32767", "-32768"},
      {"one long number", std::string(1000000, '1'), 0, nullptr, nullptr},
      {"only commas", std::string(1000000, ','), 0, nullptr, nullptr},
      {"long range ends", std::string(100000, '9') + ":" + std::string(100000, '9'), 0, nullptr,
       nullptr},
  };
  for (const HugeCase& c : cases) {
    // Traces the short name because the text itself can be a million characters long.
    SCOPED_TRACE(c.name);
    Put("");
    Put(c.text);
    const auto channels = control->Channels();
    ASSERT_EQ(channels->Count(), c.count);
    // Cases without channels have null keys, which must not be compared.
    if (c.count > 0) {
      EXPECT_EQ(channels->KeyAt(1), c.firstKey);
      EXPECT_EQ(channels->KeyAt(c.count), c.lastKey);
      EXPECT_EQ(Face("spnChan").max(), c.count);
    }
    ExpectConsistent();
  }
}

// Channels written with leading zeros are not plain numbers: they are matched by their
// texts, and a long list of them given again keeps every record.
TEST_F(ChannelString, ALongListWithLeadingZerosGivenAgainKeepsEveryRecord) {
  std::string padded;
  for (int i = 0; i < 20000; ++i) {
    const std::string digits = std::to_string(i);
    padded += std::string(6 - digits.size(), '0') + digits + ",";
  }
  Put(padded);
  const auto first = Channel("000000");
  const auto last = Channel("019999");
  Put(padded);
  ASSERT_EQ(control->Channels()->Count(), 20000);
  EXPECT_EQ(Channel("000000"), first);
  EXPECT_EQ(Channel("019999"), last);
  Put("19999");
  ASSERT_EQ(control->Channels()->Count(), 2);
  EXPECT_EQ(Channel("019999"), last);
  ExpectConsistent();
}

TEST_F(ChannelString, LargeReparseKeepsTheOverlapAndAppendsTheRest) {
  Put("0:2000000000");
  const auto zero = Channel("0");
  Put("16384:-40000");
  const auto channels = control->Channels();
  // The first range leaves 0 to 32767. The second, cut to 16384 down to -32768, keeps the 16385
  // records from 0 to 16384 in their old rising order and appends the 32768 negative ones in
  // falling order, 49153 in all.
  ASSERT_EQ(channels->Count(), 16385 + 32768);
  EXPECT_EQ(Channel("0"), zero);
  EXPECT_EQ(channels->KeyAt(1), "0");
  EXPECT_EQ(channels->KeyAt(16385), "16384");
  EXPECT_EQ(channels->KeyAt(16386), "-1");
  EXPECT_EQ(channels->KeyAt(channels->Count()), "-32768");
  // The first channel past the overlap must be gone.
  EXPECT_EQ(Channel("16385"), nullptr);
  ExpectConsistent();
}

}  // namespace
}  // namespace kx
