/*
 * Checks how form elements keep their values and when they raise events. The tests add elements to
 * a Form, attach handlers that count or log, then change values from code or through typeText and
 * spin, which act as the user. Two fixtures share a setup: Groups has two sets of option buttons,
 * Spinner logs the events of one spin button in order. Several tests call back into an element
 * from its own handler, so state has to be settled before a handler runs.
 */
#include "toolkit/element.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/error.h"
#include "toolkit/form.h"

namespace kx::tk {
namespace {

using K = ElementKind;

// Turns a refusal into a number that can be compared: the number of the AutomationError f throws,
// or 0 when f returns normally. Exceptions of other types pass through and fail the test.
int32_t ErrorNumber(const std::function<void()>& f) {
  try {
    f();
  } catch (const AutomationError& e) {
    return e.number();
  }
  return 0;
}

// Two groups: a, b on the form itself, c, d inside a frame.
struct Groups : ::testing::Test {
  // Must stay ahead of the references below: members are initialised in the order of declaration,
  // and each reference comes from a call on this form.
  Form form{"F", "", 2000, 2000};
  Element& frame = form.add("frm", K::Frame, nullptr);
  Element& a = form.add("a", K::OptionButton, nullptr);
  Element& b = form.add("b", K::OptionButton, nullptr);
  Element& c = form.add("c", K::OptionButton, &frame);
  Element& d = form.add("d", K::OptionButton, &frame);
  std::vector<std::string> clicks;
  void SetUp() override {
    // The pointer e is captured by value, because the loop variable is gone by the time a click
    // comes.
    for (Element* e : {&a, &b, &c, &d}) e->onClick = [this, e] { clicks.push_back(e->name()); };
  }
};

TEST_F(Groups, SelectingClearsOnlyTheOwnGroupAndClicksOnlyOnChange) {
  a.setValue(1);
  c.setValue(1);
  b.setValue(1);
  // Selecting b cleared a, yet a logged no second click: the button that loses the selection stays
  // quiet.
  EXPECT_EQ(clicks, (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_FALSE(a.selected());
  EXPECT_TRUE(b.selected());
  EXPECT_TRUE(c.selected());

  clicks.clear();
  b.setValue(1);  // already selected
  b.setValue(0);  // clears without an event
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(b.selected());
  EXPECT_TRUE(c.selected());
}

TEST_F(Groups, HandlerSeesNewStateAndReenteringRaisesNothing) {
  int nested = 0;
  a.onClick = [&] {
    EXPECT_TRUE(a.selected());
    EXPECT_FALSE(b.selected());
    a.setValue(1);  // the handler sets the value it already holds
    ++nested;
  };
  // Gives b the selection first, so that the handler of a can see it already cleared.
  b.setValue(1);
  a.setValue(1);
  EXPECT_EQ(nested, 1);

  // A handler that selects another member of the group: one nested click, then done.
  b.onClick = [&] { a.setValue(1); };
  // Selecting b clears a and runs b's handler, which selects a again, clears b and runs a's
  // handler, taking nested from 1 to 2. When the outer call resumes it must not set b again.
  b.setValue(1);
  EXPECT_TRUE(a.selected());
  EXPECT_FALSE(b.selected());
  EXPECT_EQ(nested, 2);
}

TEST(Element, HandlerMayReplaceItselfWhileRunning) {
  Form form{"F", "", 100, 100};
  Element& chk = form.add("chk", K::CheckBox, nullptr);
  int runs = 0;
  chk.onClick = [&] {
    // The handler replaces itself while it runs, and the ++runs that follows still uses its
    // captures, so the element has to keep the old handler alive until it returns. The first
    // change adds 1, the second 10.
    chk.onClick = [&] { runs += 10; };
    ++runs;
  };
  chk.setValue(1);
  chk.setValue(0);
  EXPECT_EQ(runs, 11);
}

TEST(Element, CheckBoxAndTextBoxRaiseOnlyOnChange) {
  Form form{"F", "", 100, 100};
  Element& chk = form.add("chk", K::CheckBox, nullptr);
  Element& txt = form.add("txt", K::TextBox, nullptr);
  int clicks = 0, changes = 0;
  chk.onClick = [&] { ++clicks; };
  txt.onChange = [&] { ++changes; };
  chk.setValue(2);
  chk.setValue(2);
  chk.setValue(0);
  txt.setText("a");
  txt.setText("a");
  // The changes to 2 and back to 0 count; the repeated 2 does not.
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(ErrorNumber([&] { chk.setValue(3); }), err::InvalidPropertyValue);
  EXPECT_EQ(chk.value(), 0);
}

// A Change handler sees whose text it is: the user's from typing until code writes the
// box again (even with the text it already shows) or a handler takes the edit.
TEST(Element, TextBoxTellsTheUsersEditFromCodesWrite) {
  Form form{"F", "", 100, 100};
  Element& txt = form.add("txt", K::TextBox, nullptr);
  std::vector<bool> seen;
  // Reads the flag during the event, so the mark must be set before the handler is called.
  txt.onChange = [&] { seen.push_back(txt.userEdited()); };
  txt.setText("1");
  txt.typeText("2");
  txt.setText("3");
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));

  txt.typeText("4");
  // The text stays the same, so no Change comes, but the write still takes the mark of the user's
  // edit away.
  txt.setText("4");
  EXPECT_FALSE(txt.userEdited());
  txt.typeText("4");  // the same text typed again is still the user's edit
  // Taking the edit clears the mark and leaves the text, so a second take finds nothing.
  EXPECT_TRUE(txt.takeUserEdit());
  EXPECT_FALSE(txt.takeUserEdit());
  EXPECT_EQ(txt.text(), "4");
  // Three events from the first part and one from typing 4 over 3; writing or typing 4 again added
  // none.
  EXPECT_EQ(seen.size(), 4u);
}

TEST(Element, MembersOfOtherKindsAreRefused) {
  Form form{"F", "", 100, 100};
  Element& lbl = form.add("lbl", K::Label, nullptr);
  EXPECT_EQ(ErrorNumber([&] { lbl.setText("x"); }), err::NotSupported);
  EXPECT_EQ(ErrorNumber([&] { lbl.setValue(1); }), err::NotSupported);
  EXPECT_EQ(ErrorNumber([&] { lbl.setMax(1); }), err::NotSupported);
  EXPECT_EQ(ErrorNumber([&] { lbl.spin(true); }), err::NotSupported);
}

struct Spinner : ::testing::Test {
  Form form{"F", "", 100, 100};
  Element& spn = form.add("spn", K::SpinButton, nullptr);
  std::vector<std::string> events;
  void SetUp() override {
    spn.onChange = [this] { events.push_back("Change " + std::to_string(spn.value())); };
    spn.onUp = [this] { events.push_back("Up"); };
    spn.onDown = [this] { events.push_back("Down"); };
  }
};

TEST_F(Spinner, ValueOutsideRangeIsRefusedUnchanged) {
  spn.setMin(1);
  spn.setMax(5);
  // Drops the Change that setMin(1) raises when it lifts the starting value to 1.
  events.clear();
  EXPECT_EQ(ErrorNumber([&] { spn.setValue(6); }), err::InvalidPropertyValue);
  EXPECT_EQ(ErrorNumber([&] { spn.setValue(0); }), err::InvalidPropertyValue);
  EXPECT_EQ(spn.value(), 1);
  EXPECT_TRUE(events.empty());

  // Min above Max: the range lies between the two.
  spn.setMin(10);  // value 1 is below 5..10: brought to 5
  spn.setValue(8);
  EXPECT_EQ(events, (std::vector<std::string>{"Change 5", "Change 8"}));
  EXPECT_EQ(ErrorNumber([&] { spn.setValue(4); }), err::InvalidPropertyValue);
}

TEST_F(Spinner, BoundsBringTheValueAlong) {
  spn.setValue(50);
  // 50 is above the new bound and is brought to 24, with a Change as if it had been set.
  spn.setMax(24);
  spn.setMin(30);  // range 24..30 now, 24 stays
  spn.setMin(0);
  // The range is now 0..10, so 24 comes down to 10. The two setMin calls before it left 24 inside
  // the range and raised nothing.
  spn.setMax(10);
  EXPECT_EQ(events, (std::vector<std::string>{"Change 50", "Change 24", "Change 10"}));
}

TEST_F(Spinner, ArrowsNotifyThenStepWithinRange) {
  spn.setMin(1);
  spn.setMax(2);
  events.clear();
  // The arrow's own event comes before the step, and the Change after it already shows the new
  // value.
  spn.spin(true);
  spn.spin(true);  // at Max: notified, no step
  spn.spin(false);
  EXPECT_EQ(events, (std::vector<std::string>{"Up", "Change 2", "Up", "Down", "Change 1"}));
  EXPECT_EQ(spn.value(), 1);

  // With Min above Max, Up still moves toward Max.
  spn.setMin(5);
  spn.setMax(1);
  // With Min 5 and Max 1 the range is 1..5, so 3 leaves room both ways; Up then goes to 2, toward
  // Max, although the number falls.
  spn.setValue(3);
  events.clear();
  spn.spin(true);
  EXPECT_EQ(events, (std::vector<std::string>{"Up", "Change 2"}));
}

TEST(Element, ContainerHidesAndDisablesWithoutChangingOwnSettings) {
  Form form{"F", "", 100, 100};
  Element& outer = form.add("outer", K::Frame, nullptr);
  Element& inner = form.add("inner", K::Frame, &outer);
  Element& txt = form.add("txt", K::TextBox, &inner);
  outer.setVisible(false);
  EXPECT_FALSE(txt.shown());
  // Hiding a container also makes its contents unusable, though nothing here is disabled; the text
  // box two levels down keeps its own visible setting.
  EXPECT_FALSE(txt.usable());
  EXPECT_TRUE(txt.visible());
  outer.setVisible(true);
  inner.setEnabled(false);
  EXPECT_TRUE(txt.shown());
  EXPECT_FALSE(txt.usable());
  EXPECT_TRUE(txt.enabled());
}

TEST(Element, FontIsTheFormsUnlessSet) {
  Form form{"F", "", 100, 100};
  Element& a = form.add("a", K::Label, nullptr);
  Element& b = form.add("b", K::Label, nullptr);
  b.setFont(Font{"MS Sans Serif", 8.25, 700, 0});
  // Set after both labels were added, so a must look the font up in the form rather than keep the
  // one it started with.
  form.setFont(Font{"Arial", 10, 400, 0});
  EXPECT_EQ(a.font().name, "Arial");
  EXPECT_EQ(b.font().weight, 700);
  EXPECT_EQ(b.font().name, "MS Sans Serif");
}

}  // namespace
}  // namespace kx::tk
