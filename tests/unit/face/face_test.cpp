/*
 * Checks the layout table and the form that Face builds from it. The first test covers the table's
 * own rules, on which the lookup by id and the later tests rest. The others build a fresh Face
 * each and look at its initial state, the option groups, the two buttons that share a rectangle
 * and the tab order. Elements are compared by address, so a match means the very same element and
 * not an equal one.
 */
#include "ui/face.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "toolkit/user_input.h"

namespace kx {
namespace {

using Names = std::set<std::string>;

TEST(FaceLayout, RowsFollowTheIdsAndFramesPrecedeWhatTheyHold) {
  Names names;
  for (size_t i = 0; i < kFaceLayout.size(); ++i) {
    const FaceLayoutRow& row = kFaceLayout[i];
    // The id doubles as the index into the table, so a row inserted without its id in the same
    // place would make lookups return the wrong element.
    EXPECT_EQ(static_cast<size_t>(row.id), i) << row.name;
    // insert reports false in second for a name that is already there, so a duplicate fails here.
    EXPECT_TRUE(names.insert(std::string(row.name)).second) << row.name;
    if (row.container != FaceId::None) {
      // A frame stands before its contents, so it already exists when a single pass over the table
      // reaches them.
      EXPECT_LT(static_cast<size_t>(row.container), i) << row.name;
      EXPECT_EQ(kFaceLayout[static_cast<size_t>(row.container)].kind, tk::ElementKind::Frame);
    }
  }
}

TEST(Face, BuildsTheFormOfTheLayout) {
  Face face;
  const tk::Form& form = face.form();
  EXPECT_EQ(form.name(), "AnalogIO");
  EXPECT_EQ(form.width(), kFaceWidth);
  EXPECT_EQ(form.height(), kFaceHeight);
  EXPECT_EQ(form.font(), (tk::Font{"MS Sans Serif", 8.25, 400, 0}));
  // An ASSERT, because the loop below indexes the stacking list by id and would run past the end
  // of a shorter one.
  ASSERT_EQ(form.stacking().size(), kFaceElementCount);
  for (const FaceLayoutRow& row : kFaceLayout) {
    const tk::Element& e = face[row.id];
    // A new form is stacked in table order; bringToFront changes that later.
    EXPECT_EQ(form.stacking()[static_cast<size_t>(row.id)], &e);
    EXPECT_EQ(e.name(), row.name);
    EXPECT_EQ(e.kind(), row.kind);
    EXPECT_EQ(e.rect(), row.rect) << row.name;
    EXPECT_EQ(e.tabIndex(), row.tab) << row.name;
    // A text box holds the row's content as its text, the other kinds as their caption.
    const bool hasText = row.kind == tk::ElementKind::TextBox;
    EXPECT_EQ(hasText ? e.text() : e.caption(), row.content) << row.name;
  }
  EXPECT_EQ(face[FaceId::optAIChannel].caption(), "Channel 16");
  EXPECT_EQ(face[FaceId::optAIChannel].container(), &face[FaceId::frmTrigSource]);
  EXPECT_EQ(face[FaceId::cmdAqSend].caption(), "Acquire");
  EXPECT_TRUE(face[FaceId::txtDevice].locked());
  EXPECT_TRUE(face[FaceId::txtChan].locked());
  EXPECT_FALSE(face[FaceId::txtChanStr].locked());
  EXPECT_EQ(face[FaceId::lblStat].font().weight, 700);
  // The bold label changes only the weight and keeps the form's font name.
  EXPECT_EQ(face[FaceId::lblStat].font().name, "MS Sans Serif");
  EXPECT_EQ(face[FaceId::lblStatus].font().weight, 400);

  const tk::Element& dev = face[FaceId::spnDevice];
  const tk::Element& chan = face[FaceId::spnChan];
  EXPECT_EQ((std::vector<int32_t>{dev.min(), dev.max(), dev.value()}),
            (std::vector<int32_t>{1, 1, 1}));
  // The channel spinner starts with a range of 1 to 24, while the device spinner is fixed at 1.
  EXPECT_EQ((std::vector<int32_t>{chan.min(), chan.max(), chan.value()}),
            (std::vector<int32_t>{1, 24, 1}));
}

TEST(Face, InitialHiddenAndSelectedSets) {
  Face face;
  Names ownHidden, notShown, selected;
  for (const tk::Element* e : face.form().stacking()) {
    // visible() is the element's own flag, while shown() also depends on the frames around it.
    // txtTrigLevel is therefore missing from the first set but present in the second: it is
    // visible itself and lies in a hidden frame.
    if (!e->visible()) ownHidden.insert(e->name());
    if (!e->shown()) notShown.insert(e->name());
    if (!e->enabled()) ADD_FAILURE() << e->name() << " starts disabled";
    // Spinners have a value as well, so only option buttons and check boxes count as selected.
    const bool choice =
        e->kind() == tk::ElementKind::OptionButton || e->kind() == tk::ElementKind::CheckBox;
    if (choice && e->value() != 0) selected.insert(e->name());
  }
  EXPECT_EQ(ownHidden, (Names{"txtNumSamples", "txtRate", "chkWaitForTrig", "frmTriggerParams",
                              "optATrig", "frmInputMode", "lblNumSamples", "lblRate"}));
  EXPECT_EQ(notShown, (Names{"txtNumSamples", "txtRate",      "chkWaitForTrig", "frmTriggerParams",
                             "txtTrigLevel",  "frmTrigEdge",  "optFalling",     "optRising",
                             "frmTrigSource", "optAIChannel", "optPFI0",        "optDTrig",
                             "optATrig",      "lblTrigLevel", "frmInputMode",   "optDIFF",
                             "optNRSE",       "optRSE",       "lblNumSamples",  "lblRate"}));
  // One option button from each of the six groups, and the one check box that starts ticked.
  EXPECT_EQ(selected, (Names{"optRising", "optPFI0", "optDTrig", "optRSE", "optPoint", "optInput",
                             "chkShowErrors"}));
  EXPECT_EQ(face[FaceId::chkShowErrors].value(), 1);

  // Showing the trigger frame leaves the analog trigger button hidden on its own.
  face[FaceId::frmTriggerParams].setVisible(true);
  // optDTrig was hidden only through its frame and appears with it; optATrig also has its own flag
  // cleared.
  EXPECT_TRUE(face[FaceId::optDTrig].shown());
  EXPECT_FALSE(face[FaceId::optATrig].shown());
}

TEST(Face, OptionGroupsFollowTheirImmediateFrames) {
  Face face;
  // Each inner list is one group of buttons that exclude each other. Buttons in a nested frame
  // belong to that frame alone and leave the choice in the frame around it as it is.
  const std::vector<std::vector<FaceId>> groups = {
      {FaceId::optOutput, FaceId::optInput},
      {FaceId::optPoint, FaceId::optWaveform},
      {FaceId::optRSE, FaceId::optNRSE, FaceId::optDIFF},
      {FaceId::optATrig, FaceId::optDTrig},
      {FaceId::optPFI0, FaceId::optAIChannel},
      {FaceId::optRising, FaceId::optFalling},
  };
  for (const auto& group : groups) {
    for (FaceId pick : group) {
      // Selecting one button has to clear the others in its group, without the test doing so.
      face[pick].setValue(1);
      for (const tk::Element* e : face.form().stacking()) {
        if (e->kind() != tk::ElementKind::OptionButton) continue;
        const bool member = std::find_if(group.begin(), group.end(),
                                         [&](FaceId id) { return &face[id] == e; }) != group.end();
        if (member) {
          EXPECT_EQ(e->selected(), e == &face[pick]) << e->name();
        }
      }
    }
    // The other groups keep one selection each.
    int selectedCount = 0;
    for (const tk::Element* e : face.form().stacking()) {
      if (e->kind() == tk::ElementKind::OptionButton && e->selected()) ++selectedCount;
    }
    // Six groups with one selection each. A pick that cleared a button of another group, or left
    // two selected in its own, would change the sum.
    EXPECT_EQ(selectedCount, 6);
  }
}

TEST(Face, SharedButtonRectangleGoesToTheOneInFront) {
  Face face;
  tk::Form& form = face.form();
  tk::Element& send = face[FaceId::cmdAqSend];
  tk::Element& cancel = face[FaceId::cmdCancel];
  std::vector<std::string> clicks;
  send.onClick = [&] { clicks.push_back("cmdAqSend"); };
  cancel.onClick = [&] { clicks.push_back("cmdCancel"); };
  EXPECT_EQ(send.rect(), cancel.rect());
  EXPECT_TRUE(form.isInFront(send, cancel));

  // The rectangles are equal, so a click meant for Cancel lands on Send, which is in front.
  tk::ClickAt(form, cancel);  // aimed at the button behind
  tk::Press(form, cancel);    // the keyboard reaches it all the same
  form.bringToFront(cancel);
  // The stacking is now reversed, and a click aimed at Send lands on Cancel. The three actions
  // therefore record Send, Cancel, Cancel.
  tk::ClickAt(form, send);
  EXPECT_EQ(clicks, (std::vector<std::string>{"cmdAqSend", "cmdCancel", "cmdCancel"}));
  EXPECT_TRUE(form.isInFront(cancel, send));
}

TEST(Face, TabOrderRunsFromSendToCancelOverTakersOfFocusOnly) {
  Face face;
  const auto order = face.form().tabOrder();
  // front() and back() are undefined on an empty vector, so the test must stop here if the order
  // is empty.
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), &face[FaceId::cmdAqSend]);
  EXPECT_EQ(order.back(), &face[FaceId::cmdCancel]);
  for (const tk::Element* e : order) {
    EXPECT_TRUE(e->focusable() && e->shown()) << e->name();
  }
  // Every shown element that takes the focus is in it, in rising tab index.
  size_t takers = 0;
  // Each element adds 1 when it can take the focus and is shown, otherwise 0. Together with the
  // loop above, an equal count shows that none is left out.
  for (const tk::Element* e : face.form().stacking()) takers += e->focusable() && e->shown();
  EXPECT_EQ(order.size(), takers);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end(),
                             [](auto* a, auto* b) { return a->tabIndex() < b->tabIndex(); }));

  // Disabling the frame takes everything inside it out of the order. Both buttons stay, although
  // one covers the other, because stacking plays no part in the tab order.
  face[FaceId::Frame1].setEnabled(false);
  const auto locked = face.form().tabOrder();
  EXPECT_EQ(locked,
            (std::vector<tk::Element*>{&face[FaceId::cmdAqSend], &face[FaceId::cmdCancel]}));
}

}  // namespace
}  // namespace kx
