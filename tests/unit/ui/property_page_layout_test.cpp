/*
 * Builds the two property pages from their static layouts and a locale, with no control attached,
 * and checks tab order, sizes, captions and rectangles. The last test builds no form: it compares
 * the settings named in the layout rows with the property table. A property added to the table's
 * interface therefore needs a row on one of the pages as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/property_table.h"
#include "ui/property_page.h"

namespace kx {
namespace {

// Turns the tab order into names, so that a failed comparison prints element names instead of
// pointers.
std::vector<std::string> TabOrder(tk::Form& form) {
  std::vector<std::string> names;
  for (const tk::Element* e : form.tabOrder()) names.push_back(e->name());
  return names;
}

TEST(PropertyPageLayout, BoxesTakeTheFocusInTabOrderAndLabelsNever) {
  const Locale locale = Locale::English();
  PropertyPage general(kGeneralPage, locale);
  PropertyPage triggers(kTriggersPage, locale);
  EXPECT_EQ(
      TabOrder(general.form()),
      (std::vector<std::string>{"txtActiveDevice", "txtIOFunction", "txtIOType", "txtChannelString",
                                "txtShowErrors", "txtRate", "txtNumSamples", "txtNumIterations"}));
  EXPECT_EQ(TabOrder(triggers.form()),
            (std::vector<std::string>{"txtWaitForTrigger", "txtTriggerType", "txtTriggerSource",
                                      "txtTriggerEdge", "txtTriggerLevel"}));
  for (PropertyPage* page : {&general, &triggers}) {
    EXPECT_EQ(page->form().width(), 5445);
    EXPECT_EQ(page->form().height(), 3495);
    for (const tk::Element* e : page->form().stacking()) {
      if (e->kind() == tk::ElementKind::TextBox) {
        // Building a page reads no property, so the boxes stay empty until a control's values are
        // loaded into them.
        EXPECT_EQ(e->text(), "") << e->name();
      }
    }
  }
  EXPECT_EQ(general.form().caption(), "General");
  EXPECT_EQ(triggers.form().caption(), "Triggers");
}

TEST(PropertyPageLayout, CaptionsAndHintsAreTheirOwnTextsWithFiveSpacesInsideEachHint) {
  const Locale locale = Locale::English();
  PropertyPage general(kGeneralPage, locale);
  PropertyPage triggers(kTriggersPage, locale);
  struct Case {
    // Both pages have elements called Label1 and Label2, so a name identifies an element only
    // together with its page. This is a reference, so the pages must outlive the cases.
    PropertyPage& page;
    const char* label;
    const char* caption;
    // Left, top, width and height: lblTriggerLevel runs from 90 to 1110 across and from 2715 to
    // 2955 down.
    tk::Rect rect;
  };
  const Case cases[] = {
      {general, "lblActiveDevice", "ActiveDevice:", {90, 120, 1080, 240}},
      {general, "Label1", "0 - Input     1 - Output", {900, 1080, 1695, 255}},
      {general, "Label2", "0 - Single Point     1 - Waveform", {900, 1620, 1335, 435}},
      {general, "lblSampleRate", "Rate:", {2760, 120, 1080, 240}},
      {general, "Label6", "Number of times waveform is repeated", {4020, 1680, 1215, 615}},
      {triggers, "Label1", "0 - Don't wait     1 - Wait", {1260, 420, 1755, 255}},
      {triggers, "Label2", "0 - Digital     1 - Analog", {1260, 1080, 1695, 255}},
      {triggers, "Label3", "0 - PFI0     1 - The AI Channel", {1260, 1740, 2235, 255}},
      {triggers, "Label4", "0 - Rising     1 - Falling", {1260, 2400, 1695, 255}},
      {triggers, "Label5", "The level to trigger at in volts", {1260, 3060, 2175, 255}},
      {triggers, "lblTriggerLevel", "TriggerLevel:", {90, 2715, 1020, 240}},
  };
  for (const Case& c : cases) {
    const tk::Element& e = c.page.form().get(c.label);
    EXPECT_EQ(e.caption(), c.caption) << c.label;
    EXPECT_EQ(e.rect(), c.rect) << c.label;
  }
  // This hint is checked by two fragments, not by its whole text. Label3 on the triggers page is a
  // different element.
  const std::string showErrors = general.form().get("Label3").caption();
  EXPECT_NE(showErrors.find("1 - Show NI-DAQ error messages"), std::string::npos);
  EXPECT_NE(showErrors.find("     0 - "), std::string::npos);
  EXPECT_EQ(general.form().get("txtChannelString").rect(), (tk::Rect{90, 2385, 2700, 330}));
  EXPECT_EQ(triggers.form().get("txtWaitForTrigger").rect(), (tk::Rect{120, 370, 840, 330}));
}

// The pages show the properties of the control's table: each property a host can set
// has exactly one box on one page, and no box shows a setting the table does not hold.
TEST(PropertyPageLayout, EveryPropertyOfTheTableHasOneBox) {
  std::vector<std::string> shown;
  for (const PageLayout* page : {&kGeneralPage, &kTriggersPage}) {
    for (const PageRow& row : page->rows) shown.emplace_back(row.setting);
  }
  std::vector<std::string> settable;
  for (const PropertyRow& row : PropertyTable()) {
    // Rows outside the interface are skipped, so a box for such a property would make the lists
    // differ.
    if (row.inInterface()) settable.emplace_back(row.name);
  }
  // Sorting removes the difference between page order and table order but keeps duplicates. A
  // setting with two boxes appears twice in shown and fails the comparison, just as a missing one
  // does.
  std::sort(shown.begin(), shown.end());
  std::sort(settable.begin(), settable.end());
  EXPECT_EQ(shown, settable);
}

}  // namespace
}  // namespace kx
