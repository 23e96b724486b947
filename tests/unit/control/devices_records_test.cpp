/*
 * Tests the device and channel records as a host sees them, through their dispatch interfaces. Two
 * tables list the expected members, and the interface tests walk them to check identifiers, kinds
 * and help texts. The remaining tests read and write fields through Get and Put, then compare the
 * result with the C++ field or a second read. Device fields have fixed types and convert what is
 * put into them, while channel fields are Variants that take values or object references.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "automation/dispatch.h"
#include "devices/records.h"

namespace kx {
namespace {

// One expected property of the device record. Its position in the table matters as well, because
// the expected dispatch identifier is derived from it; a member inserted in the middle shifts the
// identifiers of those after it.
struct DeviceMember {
  const char* name;
  VarType type;
  const char* help;
};

// In interface order.
const std::vector<DeviceMember> kDeviceMembers = {
    {"Number", VarType::I2, "The number assigned to the device by the configuration utility."},
    {"DevType", VarType::BStr, "The name of the device, e.g. DAQCard-500."},
    {"DevTypeCode", VarType::I4, "The National Instruments device type code."},
    {"NumAIChannels", VarType::I4, "The number of analog input channels that the device supports."},
    {"SupportsDIFFAI", VarType::Bool, "True if the device supports differential analog input."},
    {"SupportsNRSEAI", VarType::Bool,
     "True if the device supports non-referenced single ended analog input."},
    {"SupportsRSEAI", VarType::Bool,
     "True if the device supports referenced single ended analog input."},
    {"AIMode", VarType::I2, ""},
    {"AllowedAIGains", VarType::I2, "Specifies the allowed gain values for the device."},
    {"ChannelString", VarType::BStr, "The channel string for the device."},
    {"InputResolution", VarType::I2,
     "The number of bits of resolution for the analog to digital converter."},
    {"SupportsAO", VarType::Bool, "True if the device supports analog output operations."},
    {"NumAOChannels", VarType::I4, "The number of analog output channels."},
    {"OutputResolution", VarType::I2,
     "The number of bits of resolution for the digital to analog converter."},
    {"HasDigTrig", VarType::Bool, "True if the device supports digital triggers."},
    {"HasAnalogTrig", VarType::Bool, "True if the device supports analog triggers."},
    {"Supported", VarType::Bool, "True if the device is supported by the control."},
};

struct ChannelMember {
  const char* name;
  const char* help;
};

// The order counts here too: Number is expected at kFirst and DeltaT, the fourth entry, at kFirst
// + 3.
const std::vector<ChannelMember> kChannelMembers = {
    {"Number", "The actual channel number that the object refers to."},
    {"Data",
     "Stores data related to the data transfer operation. The value is a scalar for single point "
     "operations and an array for waveform operations."},
    {"AIGain", "The analog input gain for the channel."},
    {"DeltaT",
     "For waveform input operations, this value represents the actual time difference in seconds "
     "between analog to digital conversions."},
};

// Both interfaces number their members from this value, so an identifier means something only
// together with its interface: 0x40030001 is DevType on a device and Data on a channel.
constexpr DispId kFirst = 0x40030000;

// A failed read is recorded without ending the test, and the value of the failed result is still
// returned to the caller.
Variant Get(Dispatch& o, const char* name) {
  CallResult r = HostInvokeByName(o, name, MemberKind::Get, {});
  EXPECT_TRUE(r.ok()) << name;
  return r.value;
}

// Hands back the whole result instead of checking it, since some tests expect the put to fail. The
// span covers the single argument v, which stays alive for the length of the call.
CallResult Put(Dispatch& o, const char* name, const Variant& v, MemberKind kind = MemberKind::Put) {
  return HostInvokeByName(o, name, kind, std::span<const Variant>(&v, 1));
}

// The default branch stands for Bool, the one other type in the device table; a new field type
// needs its own case here.
Variant Zero(VarType t) {
  switch (t) {
    case VarType::I2:
      return Variant(int16_t{0});
    case VarType::I4:
      return Variant(int32_t{0});
    case VarType::BStr:
      return Variant(std::string());
    default:
      return Variant(VBool{kFalse});
  }
}

TEST(DeviceRecord, InterfaceTable) {
  const TypeInfo& info = KestrixDAQDevice::Interface();
  EXPECT_EQ(info.name, "_KestrixDAQDevice");
  EXPECT_TRUE(info.dual);
  EXPECT_FALSE(info.hidden);
  EXPECT_FALSE(info.id.empty());
  // Each property appears once for reading and once for writing, so 17 fields give 34 entries.
  ASSERT_EQ(info.members.size(), 2 * kDeviceMembers.size());
  for (size_t i = 0; i < kDeviceMembers.size(); ++i) {
    const DeviceMember& m = kDeviceMembers[i];
    const DispId id = kFirst + static_cast<DispId>(i);
    EXPECT_EQ(info.idOfName(m.name), id) << m.name;
    for (MemberKind kind : {MemberKind::Get, MemberKind::Put}) {
      const MemberInfo* member = info.find(id, kind);
      ASSERT_NE(member, nullptr) << m.name;
      EXPECT_EQ(member->name, m.name);
      EXPECT_EQ(member->helpContext, 22) << m.name;
      EXPECT_EQ(member->helpString, m.help) << m.name;
    }
    EXPECT_EQ(info.find(id, MemberKind::Get)->result, m.type) << m.name;
  }
  // Names are matched without regard to case. Supported is the 17th member, hence kFirst + 16, or
  // 0x40030010.
  EXPECT_EQ(info.idOfName("supported"), 0x40030010);
}

TEST(DeviceRecord, FreshRecordReadsZeroEmptyOrFalse) {
  KestrixDAQDevice d;
  for (const DeviceMember& m : kDeviceMembers) EXPECT_EQ(Get(d, m.name), Zero(m.type)) << m.name;
}

TEST(DeviceRecord, PutConvertsToTheFieldType) {
  KestrixDAQDevice d;
  struct Case {
    const char* name;
    Variant value;
    Variant expected;
  };
  // The value put and the value read back differ in type or form in most rows: blanks around "12"
  // are dropped, 2.5 becomes 2 in an integer field, and a nonzero number becomes True.
  const std::vector<Case> cases = {
      {"Number", Variant(" 12 "), Variant(int16_t{12})},
      {"DevType", Variant(2.5), Variant("2.5")},
      {"DevTypeCode", Variant(2.5), Variant(int32_t{2})},
      {"NumAIChannels", Variant(int16_t{16}), Variant(int32_t{16})},
      {"AIMode", Variant(int32_t{2}), Variant(int16_t{2})},
      {"ChannelString", Variant("0:3"), Variant("0:3")},
      {"Supported", Variant(int16_t{1}), Variant(VBool{kTrue})},
      {"HasDigTrig", Variant("True"), Variant(VBool{kTrue})},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Put(d, c.name, c.value).ok()) << c.name;
    EXPECT_EQ(Get(d, c.name), c.expected) << c.name;
  }
  EXPECT_EQ(d.Number, 12);
  EXPECT_EQ(d.AIMode, 2);
  EXPECT_EQ(d.Supported, VBool{kTrue});

  // The same field reached by its dispatch identifier.
  const Variant no = Variant::Boolean(false);
  EXPECT_TRUE(HostInvoke(d, 0x40030010, MemberKind::Put, std::span<const Variant>(&no, 1)).ok());
  EXPECT_EQ(HostInvoke(d, 0x40030010, MemberKind::Get, {}).value, Variant(VBool{kFalse}));
  EXPECT_EQ(HostInvoke(d, 0x40030000, MemberKind::Get, {}).value, Variant(int16_t{12}));
}

// Text that is no number gives error 13, a type mismatch. 40000 is a number but exceeds the 16-bit
// limit of 32767, which gives error 6, an overflow. Both leave the earlier 3 in place.
TEST(DeviceRecord, PutThatCannotConvertFailsAndKeepsTheField) {
  KestrixDAQDevice d;
  d.Number = 3;
  const CallResult text = Put(d, "Number", Variant("three"));
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.error->number(), 13);
  const CallResult big = Put(d, "Number", Variant(int32_t{40000}));
  ASSERT_FALSE(big.ok());
  EXPECT_EQ(big.error->number(), 6);
  EXPECT_EQ(d.Number, 3);
}

TEST(ChannelRecord, InterfaceTable) {
  const TypeInfo& info = KestrixDAQChannel::Interface();
  EXPECT_EQ(info.name, "_KestrixDAQChannel");
  EXPECT_TRUE(info.dual);
  EXPECT_NE(info.id, KestrixDAQDevice::Interface().id);
  // Channel fields can also be set by reference, so each has three entries: 4 fields give 12.
  ASSERT_EQ(info.members.size(), 3 * kChannelMembers.size());
  for (size_t i = 0; i < kChannelMembers.size(); ++i) {
    const DispId id = kFirst + static_cast<DispId>(i);
    EXPECT_EQ(info.idOfName(kChannelMembers[i].name), id);
    for (MemberKind kind : {MemberKind::Get, MemberKind::Put, MemberKind::PutRef}) {
      const MemberInfo* member = info.find(id, kind);
      ASSERT_NE(member, nullptr) << kChannelMembers[i].name;
      EXPECT_EQ(member->helpContext, 23);
      EXPECT_EQ(member->helpString, kChannelMembers[i].help);
    }
  }
}

TEST(ChannelRecord, FieldsHoldValuesAndReferences) {
  KestrixDAQChannel c;
  for (const ChannelMember& m : kChannelMembers) EXPECT_TRUE(Get(c, m.name).isEmpty()) << m.name;

  const Variant wave(DoubleArray{0, {1.0, 2.5}});
  EXPECT_TRUE(Put(c, "Data", wave).ok());
  // The lower-case name reaches the same field, and the array comes back whole.
  EXPECT_EQ(Get(c, "data"), wave);
  EXPECT_TRUE(Put(c, "AIGain", Variant(int16_t{10})).ok());
  EXPECT_EQ(c.AIGain, Variant(int16_t{10}));

  auto other = std::make_shared<KestrixDAQChannel>();
  EXPECT_TRUE(Put(c, "Number", Variant(other), MemberKind::PutRef).ok());
  EXPECT_EQ(Get(c, "Number"), Variant(other));
  // Nothing counts as an object reference, so PutRef accepts it and it replaces the stored object.
  EXPECT_TRUE(Put(c, "Number", Variant::Nothing(), MemberKind::PutRef).ok());
  EXPECT_EQ(Get(c, "Number"), Variant::Nothing());

  // A plain number is not an object, so setting it by reference fails with error 424 and DeltaT
  // stays empty. The same field would take a number through an ordinary Put, as AIGain does above.
  const CallResult notObject = Put(c, "DeltaT", Variant(0.001), MemberKind::PutRef);
  ASSERT_FALSE(notObject.ok());
  EXPECT_EQ(notObject.error->number(), 424);
  EXPECT_TRUE(c.DeltaT.isEmpty());
}

}  // namespace
}  // namespace kx
