/*
 * Pins what a host sees of the AnalogIO control: the member tables of its two interfaces, the
 * values its properties start with, and its behaviour at creation and destruction. The table tests
 * compare the type information with rows written out here. The state tests call the control by
 * name or DISPID, as a host does, on a FakeSite that records property changes, shown dialogs and
 * driver calls. One site replaces the driver with an error to show how creation fails.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "automation/collection.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "control/fakes.h"
#include "core/analog_io.h"

namespace kx {
namespace {

using test::FakeSite;

// One expected entry of the member table. A property that can be read and set takes two rows, with
// the same name and DISPID but different slots and kinds.
struct Row {
  int slot;
  const char* name;
  DispId id;
  MemberKind kind;
  int32_t help;
};

constexpr MemberKind G = MemberKind::Get, P = MemberKind::Put, R = MemberKind::PutRef,
                     M = MemberKind::Method;

// The interface as hosts and stored documents know it: slot, name, DISPID, kind, help.
const Row kInterface[] = {
    {1, "Channels", 0x40030014, G, 12},
    {2, "Channels", 0x40030014, R, 12},
    {3, "ActiveDevice", 0x6803000E, G, 2},
    {4, "ActiveDevice", 0x6803000E, P, 2},
    {5, "IOFunction", 0x6803000D, G, 7},
    {6, "IOFunction", 0x6803000D, P, 7},
    {7, "IOType", 0x6803000C, G, 8},
    {8, "IOType", 0x6803000C, P, 8},
    {9, "ShowAboutBox", -552, M, 11},
    {10, "QueryDevices", 0x60030031, M, 9},
    {11, "Acquire", 0x60030033, M, 1},
    {12, "Send", 0x60030034, M, 10},
    {13, "InstalledDevices", 0x6803000B, G, 6},
    {14, "ChannelString", 0x6803000A, G, 3},
    {15, "ChannelString", 0x6803000A, P, 3},
    {16, "ShowErrors", 0x68030008, G, 16},
    {17, "ShowErrors", 0x68030008, P, 16},
    {18, "WaitForTrigger", 0x68030007, G, 15},
    {19, "WaitForTrigger", 0x68030007, P, 15},
    {20, "Rate", 0x68030006, G, 14},
    {21, "Rate", 0x68030006, P, 14},
    {22, "NumSamples", 0x68030005, G, 13},
    {23, "NumSamples", 0x68030005, P, 13},
    {24, "NumIterations", 0x68030004, G, 17},
    {25, "NumIterations", 0x68030004, P, 17},
    {26, "TriggerType", 0x68030003, G, 21},
    {27, "TriggerType", 0x68030003, P, 21},
    {28, "TriggerSource", 0x68030002, G, 20},
    {29, "TriggerSource", 0x68030002, P, 20},
    {30, "TriggerEdge", 0x68030001, G, 18},
    {31, "TriggerEdge", 0x68030001, P, 18},
    {32, "TriggerLevel", 0x68030000, G, 19},
    {33, "TriggerLevel", 0x68030000, P, 19},
};

TEST(AnalogIOInterface, MembersInSlotOrderWithIdsKindsAndHelp) {
  const TypeInfo& info = AnalogIO::Interface();
  EXPECT_EQ(info.name, "_AnalogIO");
  EXPECT_TRUE(info.dual);
  EXPECT_TRUE(info.hidden);
  // The sizes must agree before the loop, because one index runs through both tables; the position
  // in the table is thus checked along with the slot number.
  ASSERT_EQ(info.members.size(), std::size(kInterface));
  for (size_t i = 0; i < info.members.size(); ++i) {
    const MemberInfo& m = info.members[i];
    const Row& want = kInterface[i];
    SCOPED_TRACE(want.name);
    EXPECT_EQ(m.slot, want.slot);
    EXPECT_EQ(m.name, want.name);
    EXPECT_EQ(m.id, want.id);
    EXPECT_EQ(m.kind, want.kind);
    EXPECT_EQ(m.helpContext, want.help);
    EXPECT_FALSE(m.helpString.empty());
  }
  // Names are looked up regardless of case. A lookup by DISPID needs the kind as well, since the
  // getter and the setter of ChannelString share 0x6803000A.
  EXPECT_EQ(info.idOfName("showaboutbox"), -552);
  EXPECT_EQ(info.find(0x6803000A, P)->helpString,
            "Specifies the channels to be used for the acquire or send operation.  Specify  "
            "individual channels separated by commas, e.g. 1,4,7.  Specify a range of channels "
            "separating the start and stop channels by a colon, e.g. 1:3 for channels one to "
            "three.");
}

TEST(AnalogIOInterface, EventInterfaceIsHiddenDispatchOnly) {
  const TypeInfo& events = AnalogIO::EventInterface();
  EXPECT_EQ(events.name, "__AnalogIO");
  EXPECT_TRUE(events.hidden && events.source && !events.dual);
  ASSERT_EQ(events.members.size(), 2u);
  EXPECT_EQ(events.idOfName("DataAcquired"), 1);
  EXPECT_EQ(events.idOfName("DataSent"), 2);
  EXPECT_EQ(events.members[1].helpString,
            "This event is raised after all data for the operation has beens sent.");
}

// Reads a property through the host's call path instead of the C++ getter. A failed call marks the
// test as failed but does not stop it.
Variant Get(AnalogIO& c, const char* name) {
  CallResult r = HostInvokeByName(c, name, MemberKind::Get, {});
  EXPECT_TRUE(r.ok()) << name;
  return r.value;
}

TEST(AnalogIOState, EveryPropertyReadsZeroOfItsOwnTypeAtCreation) {
  FakeSite site;
  site.fakeDriver.script.board(1, 25);  // a board is found, yet nothing is selected
  auto control = AnalogIO::Create(site);
  // The integer widths are deliberate: ActiveDevice, ShowErrors, WaitForTrigger and TriggerType
  // start as int16_t, the other whole numbers as int32_t.
  const std::pair<const char*, Variant> expected[] = {
      {"ActiveDevice", Variant(int16_t{0})},
      {"IOFunction", Variant(int32_t{0})},
      {"IOType", Variant(int32_t{0})},
      {"ChannelString", Variant("")},
      {"ShowErrors", Variant(int16_t{0})},
      {"WaitForTrigger", Variant(int16_t{0})},
      {"Rate", Variant(0.0)},
      {"NumSamples", Variant(int32_t{0})},
      {"NumIterations", Variant(int32_t{0})},
      {"TriggerType", Variant(int16_t{0})},
      {"TriggerSource", Variant(int32_t{0})},
      {"TriggerEdge", Variant(int32_t{0})},
      {"TriggerLevel", Variant(0.0)},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(Get(*control, name), value) << name;
  // Setting up the initial values must not be announced to the host as property changes.
  EXPECT_TRUE(site.changed.empty());
  EXPECT_EQ(ObjectAs<Collection>(Get(*control, "InstalledDevices"))->Count(), 1);
}

TEST(AnalogIOState, ChannelsIsAnEmptyCollectionAlsoAfterStoringNone) {
  FakeSite site;
  auto control = AnalogIO::Create(site);
  auto first = ObjectAs<Collection>(Get(*control, "Channels"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Count(), 0);
  EXPECT_EQ(ObjectAs<Collection>(Get(*control, "Channels")), first);  // the collection itself

  // Storing Nothing does not leave the property empty: the next read gives a new collection. The
  // variable first still holds the old one, so the two addresses cannot coincide by reuse.
  const Variant none[] = {Variant::Nothing()};
  ASSERT_TRUE(HostInvokeByName(*control, "Channels", MemberKind::PutRef, none).ok());
  auto fresh = ObjectAs<Collection>(Get(*control, "Channels"));
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, first);
  EXPECT_EQ(fresh->Count(), 0);

  const Variant notAnObject[] = {Variant(int32_t{3})};
  EXPECT_EQ(HostInvokeByName(*control, "Channels", MemberKind::PutRef, notAnObject).error->number(),
            err::ObjectRequired);
}

TEST(AnalogIOState, ShowAboutBoxShowsAModalDialogOnEveryCall) {
  FakeSite site;
  auto control = AnalogIO::Create(site);
  // The fake runner hides the dialog at once, as if the user had closed it. The second round shows
  // that a closed dialog can be shown again.
  for (int call = 1; call <= 2; ++call) {
    ASSERT_TRUE(HostInvoke(*control, -552, MemberKind::Method, {}).ok());
    EXPECT_EQ(site.runner.shown, call);
  }
}

TEST(AnalogIOLifecycle, KeepsItsFixedSizeAndZeroesOutputsOnDestruction) {
  // The site is declared before the control and so outlives it, which matters because the control
  // still calls the site's driver while it is being destroyed.
  FakeSite site;
  site.fakeDriver.script.board(1, 28);  // Lab-PC+: two output channels
  auto control = AnalogIO::Create(site);
  control->requestSize(2000, 1000);
  EXPECT_EQ(control->width(), 4650);
  EXPECT_EQ(control->height(), 4650);
  const Variant one[] = {Variant(int32_t{1})};
  ASSERT_TRUE(HostInvokeByName(*control, "ActiveDevice", MemberKind::Put, one).ok());
  // Drops the calls made by creation and by selecting the device, so that the list compared below
  // holds only those of the destruction.
  site.fakeDriver.calls.clear();
  // This is the only owner, so the reset destroys the control here and not at the end of the test.
  control.reset();
  EXPECT_EQ(site.fakeDriver.calls, (std::vector<std::string>{"driver AO_VWrite(1, 0, 0) = 0",
                                                             "driver AO_VWrite(1, 1, 0) = 0",
                                                             "driver AO_VWrite(1, 2, 0) = 0"}));
}

// A host whose board driver cannot be loaded.
class NoDriverSite : public FakeSite {
 public:
  // Raise leaves by an exception, so no reference has to be returned. The control meets the error
  // when it first asks its site for the driver.
  Driver& driver() override {
    Raise(err::CannotCreate, "The board driver library libnidaq.so cannot be loaded");
  }
};

TEST(AnalogIOLifecycle, CreationFailsNamingTheMissingDriver) {
  NoDriverSite site;
  try {
    AnalogIO::Create(site);
    // Reached only if Create returns normally. FAIL records the failure and returns from the test
    // without throwing, so the handler below does not see it.
    FAIL() << "a control was created without a driver";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), err::CannotCreate);
    EXPECT_NE(e.description().find("libnidaq.so"), std::string::npos);
  }
}

}  // namespace
}  // namespace kx
