#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/collection.h"
#include "automation/convert.h"
#include "automation/dispatch.h"
#include "automation/property_bag.h"
#include "control/fakes.h"
#include "core/analog_io.h"
#include "core/identifiers.h"
#include "devices/records.h"
#include "host/document.h"
#include "toolkit/user_input.h"

namespace kx {
namespace {

// A host on three boards: every ability (1), no analog trigger (2), no gains and no
// outputs (3).
struct HostedControl {
  explicit HostedControl(Locale locale) {
    site.fakeDriver.script.board(1, 25);
    site.fakeDriver.script.board(2, 28);
    site.fakeDriver.script.board(3, 49);
    site.userLocale = locale;
    control = AnalogIO::Create(site);
  }
  test::FakeSite site;
  std::shared_ptr<AnalogIO> control;
};

// What a host and a user do to a control before the document is saved.
struct Session {
  AnalogIO& control;
  void put(std::string_view property, Variant value) {
    const CallResult r = HostInvokeByName(control, property, MemberKind::Put, {&value, 1});
    ASSERT_TRUE(r.ok()) << property;
  }
  tk::Element& face(std::string_view name) { return control.faceForm().get(name); }
  void type(std::string_view box, std::string text) {
    tk::Type(control.faceForm(), face(box), std::move(text));
  }
  void focus(std::string_view name) { tk::Focus(control.faceForm(), face(name)); }
  void spin(bool up) { tk::Spin(control.faceForm(), face("spnChan"), up); }
  std::shared_ptr<KestrixDAQChannel> channel(int32_t position) {
    return ObjectAs<KestrixDAQChannel>(control.Channels()->At(position));
  }
};

// The settings of a document as a host holds it, and what the user then does on the
// face before the document is saved again.
struct RoundTripCase {
  const char* name;
  Locale locale;
  host::Entries entries;
  std::function<void(Session&)> steps = [](Session&) {};
};

// Every property a host reads, by name, as the interface lists them.
void ExpectSameReads(AnalogIO& saved, AnalogIO& loaded) {
  for (const MemberInfo& m : AnalogIO::Interface().members) {
    if (m.kind != MemberKind::Get || m.result == VarType::Object) continue;
    const CallResult a = HostInvoke(saved, m.id, MemberKind::Get, {});
    const CallResult b = HostInvoke(loaded, m.id, MemberKind::Get, {});
    ASSERT_TRUE(a.ok() && b.ok()) << m.name;
    EXPECT_EQ(a.value, b.value) << m.name;
  }
}

// What the user sees of every element; the focus is not part of a document.
void ExpectSameFace(AnalogIO& saved, AnalogIO& loaded) {
  for (const tk::Element* a : saved.faceForm().stacking()) {
    const tk::Element& b = loaded.faceForm().get(a->name());
    SCOPED_TRACE(a->name());
    EXPECT_EQ(a->text(), b.text());
    EXPECT_EQ(a->caption(), b.caption());
    EXPECT_EQ(a->visible(), b.visible());
    EXPECT_EQ(a->enabled(), b.enabled());
    EXPECT_EQ(a->locked(), b.locked());
    EXPECT_EQ(a->value(), b.value());
    if (a->kind() == tk::ElementKind::SpinButton) {
      EXPECT_EQ(a->min(), b.min());
      EXPECT_EQ(a->max(), b.max());
    }
  }
}

// Keys, numbers and gains as they were; a voltage comes back as its text, so Data is
// compared as the number the control sends and the face shows, in the user's locale.
void ExpectSameChannels(AnalogIO& saved, AnalogIO& loaded, const Locale& locale) {
  const std::shared_ptr<Collection> a = saved.Channels();
  const std::shared_ptr<Collection> b = loaded.Channels();
  ASSERT_EQ(a->Count(), b->Count());
  for (int32_t i = 1; i <= a->Count(); ++i) {
    SCOPED_TRACE("channel " + std::to_string(i));
    EXPECT_EQ(a->KeyAt(i), b->KeyAt(i));
    const auto x = ObjectAs<KestrixDAQChannel>(a->At(i));
    const auto y = ObjectAs<KestrixDAQChannel>(b->At(i));
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->Number, y->Number);
    EXPECT_EQ(x->AIGain, y->AIGain);
    EXPECT_EQ(x->DeltaT, y->DeltaT);
    const std::optional<double> sent = TryR8(y->Data, locale);
    ASSERT_TRUE(sent.has_value()) << ToText(y->Data, Locale::C());
    EXPECT_EQ(TryR8(x->Data, locale), sent);
  }
}

// The host's path: the bag written on save becomes a document's text, and the text read
// back becomes the bag that a new control restores from.
MemoryPropertyBag SavedAndRead(AnalogIO& control) {
  MemoryPropertyBag written;
  control.WriteProperties(written);
  host::Document doc;
  doc.put({"AnalogIO1", std::string(kAnalogIOClassId), written.entries()});
  const host::Document read = host::ParseDocument(host::SerializeDocument(doc), "round trip");
  return MemoryPropertyBag(read.settingsFor("AnalogIO1")->entries);
}

TEST(DocumentRoundTrip, ALoadedControlReadsShowsAndHoldsWhatTheSavedOneDid) {
  const Locale en = Locale::English();
  const Variant send(1);
  const std::vector<RoundTripCase> cases = {
      {"the defaults of an empty document", en, {}},
      {"three channels to acquire", en, {{"ChannelString", Variant("0,1,2")}}},
      {"the second board, channels written with signs, zeros and blanks",
       en,
       {{"ActiveDevice", Variant(int16_t{2})}, {"ChannelString", Variant("07,+3, 5")}}},
      {"a falling range with error dialogs",
       en,
       {{"ChannelString", Variant("5:2")}, {"ShowErrors", Variant(int16_t{1})}}},
      {"a waveform acquisition waiting for an analog trigger",
       en,
       {{"IOTYpe", Variant(1)},
        {"WaitForTrigger", Variant(int16_t{1})},
        {"Rate", Variant(2500.5)},
        {"NumSamples", Variant(1000)},
        {"TriggerType", Variant(int16_t{1})},
        {"TriggerSource", Variant(1)},
        {"TriggerEdge", Variant(1)},
        {"TriggerLevel", Variant(-0.25)}}},
      {"a waveform generation",
       en,
       {{"IOFunction", send},
        {"IOTYpe", Variant(1)},
        {"ChannelString", Variant("1")},
        {"Rate", Variant(100.0)},
        {"NumIterations", Variant(7)}}},
      {"single-point send voltages that the document holds",
       en,
       {{"IOFunction", send},
        {"ChannelString", Variant("0:2")},
        {"VoltageCount", Variant(3)},
        {"VoltageString", Variant("1.23456,-2,0.5,")}}},
      {"single-point send voltages typed on the face",
       en,
       {{"IOFunction", send}, {"ChannelString", Variant("0,1,2")}},
       [](Session& s) {
         s.type("txtVoltage", "1.5");
         s.spin(true);
         s.type("txtVoltage", "-2");
         s.spin(true);
         s.type("txtVoltage", "0.123456789");
         s.spin(false);
         s.spin(false);
       }},
      {"single-point send voltages typed by a user who writes a decimal comma",
       Locale::German(),
       {{"IOFunction", send}, {"ChannelString", Variant("3,4")}},
       [](Session& s) {
         s.type("txtVoltage", "1,5");
         s.spin(true);
         s.type("txtVoltage", "-0,25");
         s.spin(false);
       }},
      {"a single-point send that names no channel",
       en,
       {{"IOFunction", send}, {"ChannelString", Variant("")}}},
      {"a board without gains or outputs, a list with invalid items",
       en,
       {{"ActiveDevice", Variant(int16_t{3})},
        {"IOFunction", send},
        {"ChannelString", Variant("1,,x,2")}}},
      {"settings typed into the face's boxes",
       en,
       {{"IOTYpe", Variant(1)}},
       [](Session& s) {
         s.type("txtChanStr", "3,1,2");
         s.type("txtRate", "500");
         s.type("txtNumSamples", "250");
         s.focus("txtChanStr");
       }},
      {"a non-referenced input mode", en, {{"AIMode", Variant(int16_t{2})}}},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    HostedControl saved(c.locale);
    saved.control->ReadProperties(MemoryPropertyBag(c.entries));
    Session session{*saved.control};
    c.steps(session);

    HostedControl loaded(c.locale);
    loaded.control->ReadProperties(SavedAndRead(*saved.control));
    ExpectSameReads(*saved.control, *loaded.control);
    ExpectSameFace(*saved.control, *loaded.control);
    ExpectSameChannels(*saved.control, *loaded.control, c.locale);
  }
}

}  // namespace
}  // namespace kx
