/*
 * Opens the property pages on controls that log every call, then compares the logs and the boxes
 * with what is expected. Opening reads the properties into the boxes, typing marks the pages
 * changed, and apply writes the boxes back and clears the mark. Selection owns the logs, the
 * controls and the locale, so a test sets values and locale before it calls Open.
 */
#include "ui/property_pages.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "automation/dispatch.h"
#include "toolkit/user_input.h"

namespace kx {
namespace {

// A control reached only by name: every property of both pages, each read returning
// what was last written, every call recorded as "get NAME" or "put NAME=VALUE".
class RecordingControl : public Dispatch {
 public:
  // Keeps a reference to the caller's log, which must outlive the control.
  explicit RecordingControl(std::vector<std::string>& calls) : calls_(calls) {
    static const char* const kNames[] = {
        "ActiveDevice",  "IOFunction",  "IOType",        "ChannelString",  "ShowErrors",
        "Rate",          "NumSamples",  "NumIterations", "WaitForTrigger", "TriggerType",
        "TriggerSource", "TriggerEdge", "TriggerLevel"};
    DispId id = 1;
    for (const char* name : kNames) {
      // The getter and the putter share one id, so a lookup needs the kind as well. The ids run
      // from 1 for ActiveDevice to 13 for TriggerLevel.
      for (MemberKind kind : {MemberKind::Get, MemberKind::Put}) {
        MemberInfo member;
        member.name = name;
        member.id = id;
        member.kind = kind;
        info_.members.push_back(member);
      }
      // A property that no test sets holds the integer 0, which is why untouched ones come back as
      // "=0" in the expected puts. The id advances here, after both members have used it.
      values_[id++] = Variant(int32_t{0});
    }
  }
  const TypeInfo& typeInfo() const override { return info_; }
  std::string_view className() const override { return "AnalogIO"; }
  Variant invoke(DispId id, MemberKind kind, std::span<const Variant> args) override {
    const std::string name(info_.find(id, kind)->name);
    if (kind == MemberKind::Get) {
      calls_.push_back("get " + name);
      return values_[id];
    }
    // The pointer is null when the argument holds another type. The log then says so, and the
    // expected puts thereby also prove that values arrive as text.
    const std::string* text = args[0].get<std::string>();
    calls_.push_back("put " + name + "=" + (text ? *text : std::string("(not a string)")));
    values_[id] = args[0];
    return Variant();
  }
  // Writes the stored value directly instead of through invoke, so preparing a control leaves no
  // entry in its log.
  void set(std::string_view name, Variant v) { values_[*info_.idOfName(name)] = std::move(v); }

 private:
  std::vector<std::string>& calls_;
  TypeInfo info_{"_AnalogIO", "{0}", "", false, true, false, {}};
  std::map<DispId, Variant> values_;
};

struct Selection {
  // Declared ahead of the controls that refer to them, so the logs are built first and destroyed
  // last.
  std::vector<std::string> firstCalls, secondCalls;
  std::shared_ptr<RecordingControl> first = std::make_shared<RecordingControl>(firstCalls);
  std::shared_ptr<RecordingControl> second = std::make_shared<RecordingControl>(secondCalls);
  Locale locale = Locale::English();
};

TEST(PropertyPages, ReadAndApplyTheFirstControlOnlyInTheirOrdersWithTextValues) {
  Selection s;
  s.first->set("Rate", Variant(500.0));
  s.first->set("ChannelString", Variant("0:3"));
  auto pages = PropertyPages::Open({s.first, s.second}, s.locale);
  EXPECT_EQ(s.firstCalls, (std::vector<std::string>{
                              "get NumIterations", "get NumSamples", "get Rate", "get ShowErrors",
                              "get ChannelString", "get IOType", "get IOFunction",
                              "get ActiveDevice", "get TriggerEdge", "get TriggerLevel",
                              "get TriggerSource", "get TriggerType", "get WaitForTrigger"}));
  // Drops the reads made by Open, so the next comparison sees just the calls made by apply.
  s.firstCalls.clear();
  tk::Form& general = pages->page("general");
  tk::Type(general, general.get("txtRate"), "750");
  pages->apply();
  // Apply writes all thirteen properties, not just the edited Rate, in the same order as they were
  // read. ChannelString returns as the 0:3 it was loaded with.
  EXPECT_EQ(s.firstCalls,
            (std::vector<std::string>{"put NumIterations=0", "put NumSamples=0", "put Rate=750",
                                      "put ShowErrors=0", "put ChannelString=0:3", "put IOType=0",
                                      "put IOFunction=0", "put ActiveDevice=0", "put TriggerEdge=0",
                                      "put TriggerLevel=0", "put TriggerSource=0",
                                      "put TriggerType=0", "put WaitForTrigger=0"}));
  EXPECT_TRUE(s.secondCalls.empty());
  EXPECT_FALSE(pages->changed());
}

TEST(PropertyPages, AnyEditMarksThePagesChangedAndOnlyAnApplyClearsTheMark) {
  Selection s;
  s.first->set("ChannelString", Variant(""));
  auto pages = PropertyPages::Open({s.first}, s.locale);
  EXPECT_TRUE(pages->changed());  // filling the boxes changed their text
  pages->apply();
  ASSERT_FALSE(pages->changed());
  tk::Form& triggers = pages->page("Triggers");
  // The box already shows 0, loaded from the control's starting value.
  tk::Type(triggers, triggers.get("txtTriggerLevel"), "0");  // the same text: no edit
  EXPECT_FALSE(pages->changed());
  tk::Type(triggers, triggers.get("txtTriggerLevel"), "");
  EXPECT_TRUE(pages->changed());
}

TEST(PropertyPages, ShowNumbersInTheUsersLocale) {
  Selection s;
  // Set before Open, which formats the numbers as it fills the boxes: -1.25 is shown with a
  // decimal comma.
  s.locale = Locale::German();
  s.first->set("TriggerLevel", Variant(-1.25));
  auto pages = PropertyPages::Open({s.first}, s.locale);
  EXPECT_EQ(pages->page("Triggers").get("txtTriggerLevel").text(), "-1,25");
}

TEST(PropertyPages, AFailedPropertyCallReachesTheHost) {
  std::vector<std::string> calls;
  // Inherits the type info, so the property names can still be resolved and the failure comes from
  // the call itself.
  struct Refusing : RecordingControl {
    using RecordingControl::RecordingControl;
    Variant invoke(DispId, MemberKind, std::span<const Variant>) override {
      Raise(err::AutomationFailure, "The control is gone");
    }
  };
  auto control = std::make_shared<Refusing>(calls);
  try {
    // The properties are read while opening, so the error leaves Open itself and no pages object
    // is returned.
    PropertyPages::Open({control}, Locale::English());
    FAIL() << "opening the pages on a control that refuses every call succeeded";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), err::AutomationFailure);
  }
}

TEST(PropertyPages, AnUnknownPageIsSubscriptOutOfRange) {
  Selection s;
  auto pages = PropertyPages::Open({s.first}, s.locale);
  try {
    pages->page("Options");
    FAIL();
  } catch (const AutomationError& e) {
    // The same error number that a form gives for an unknown element name.
    EXPECT_EQ(e.number(), err::SubscriptRange);
  }
}

}  // namespace
}  // namespace kx
