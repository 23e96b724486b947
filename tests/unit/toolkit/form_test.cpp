#include "toolkit/form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/error.h"
#include "toolkit/user_input.h"

namespace kx::tk {
namespace {

using K = ElementKind;

// A frame holding a text box and a button, a button on the form that overlaps the
// frame's right edge, and a text box outside it.
struct Layout : ::testing::Test {
  Form form{"F", "", 3000, 3000};
  Element& frame = form.add("frm", K::Frame, nullptr);
  Element& inner = form.add("txtInner", K::TextBox, &frame);
  Element& button = form.add("cmdInner", K::CommandButton, &frame);
  Element& over = form.add("cmdOver", K::CommandButton, nullptr);
  Element& outer = form.add("txtOuter", K::TextBox, nullptr);
  Element& label = form.add("lbl", K::Label, nullptr);
  std::vector<std::string> log;
  void SetUp() override {
    frame.setRect({100, 100, 1000, 1000});
    inner.setRect({100, 100, 300, 300});   // 200..500 on the form
    button.setRect({600, 100, 300, 300});  // 700..1000
    over.setRect({900, 100, 500, 300});    // covers the frame's right edge
    outer.setRect({2000, 2000, 300, 300});
    label.setRect({2000, 2500, 300, 300});
    int tab = 0;
    for (Element* e : {&frame, &inner, &button, &over, &outer, &label}) {
      e->setTabIndex(tab++);
      e->onClick = [this, e] { log.push_back("click " + e->name()); };
      e->onValidate = [this, e] { log.push_back("validate " + e->name()); };
    }
  }
};

TEST_F(Layout, HitTestReachesFrontMostShownElementThroughFrames) {
  EXPECT_EQ(form.absoluteRect(inner), (Rect{200, 200, 300, 300}));
  EXPECT_EQ(form.hitTest(300, 300), &inner);
  EXPECT_EQ(form.hitTest(150, 150), &frame);
  EXPECT_EQ(form.hitTest(950, 250), &over);  // over the frame and its button
  EXPECT_EQ(form.hitTest(1600, 150), nullptr);
  inner.setVisible(false);
  EXPECT_EQ(form.hitTest(300, 300), &frame);
  form.bringToFront(frame);
  EXPECT_EQ(form.hitTest(950, 250), &button);
  EXPECT_TRUE(form.isInFront(button, over));
  EXPECT_TRUE(form.isInFront(inner, frame));
  EXPECT_FALSE(form.isInFront(frame, inner));
  EXPECT_FALSE(form.isInFront(frame, frame));
}

TEST_F(Layout, ClickGoesToWhatLiesOnTopAndDisabledFrameBlocksIt) {
  ClickAt(form, button);  // its centre lies left of cmdOver
  over.setRect({800, 100, 500, 300});
  ClickAt(form, button);  // now cmdOver covers the centre and takes the click
  EXPECT_EQ(log, (std::vector<std::string>{"click cmdInner", "click cmdOver"}));

  log.clear();
  frame.setEnabled(false);
  ClickAt(form, inner);
  Press(form, inner);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(form.focused(), &over);
}

TEST_F(Layout, LeavingTextBoxValidatesOnceAndLabelsKeepNoFocus) {
  Focus(form, inner);
  Focus(form, inner);    // to itself: nothing
  ClickAt(form, label);  // labels take no focus; the box keeps it
  EXPECT_EQ(form.focused(), &inner);
  EXPECT_TRUE(log.empty());

  // The Validate handler moves the focus itself: no second validation, no loop.
  inner.onValidate = [this] {
    log.push_back("validate txtInner");
    form.setFocus(outer);
  };
  ClickAt(form, button);
  EXPECT_EQ(log, (std::vector<std::string>{"validate txtInner", "click cmdInner"}));
  EXPECT_EQ(form.focused(), &button);
}

TEST_F(Layout, TabOrderPassesOverLabelsFramesHiddenAndDisabled) {
  over.setTabIndex(-1);
  EXPECT_EQ(form.tabOrder(), (std::vector<Element*>{&over, &inner, &button, &outer}));
  frame.setVisible(false);
  outer.setEnabled(false);
  EXPECT_EQ(form.tabOrder(), (std::vector<Element*>{&over}));
  EXPECT_FALSE(form.setFocus(outer));
  EXPECT_FALSE(form.setFocus(frame));
  EXPECT_EQ(form.focused(), nullptr);
}

TEST_F(Layout, TypeIsOneEditAndLockedBoxTakesNone) {
  int changes = 0;
  outer.onChange = [&] { ++changes; };
  Type(form, outer, "12.5");
  EXPECT_EQ(outer.text(), "12.5");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(form.focused(), &outer);
  outer.setLocked(true);
  Type(form, outer, "x");
  EXPECT_EQ(outer.text(), "12.5");
}

TEST(Form, NamesAreFoundWithoutRegardToCase) {
  Form form{"F", "", 100, 100};
  Element& a = form.add("cmdAqSend", K::CommandButton, nullptr);
  EXPECT_EQ(&form.get("CMDAQSEND"), &a);
  EXPECT_EQ(form.find("nope"), nullptr);
  try {
    form.get("nope");
    FAIL();
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), err::SubscriptRange);
  }
  EXPECT_THROW(form.add("CMDaqsend", K::Label, nullptr), AutomationError);
}

}  // namespace
}  // namespace kx::tk
