#include "ui/about_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/user_input.h"

namespace kx {
namespace {

TEST(AboutDialog, CopyrightRangeEndsAtTheCurrentYearOnceLaterThanTheFirst) {
  const struct {
    int year;
    // A year up to 2026 gives the single year, so 2025 still prints 2026; 2027 is the first to
    // give a range.
    const char* line;
  } cases[] = {
      {2025, "Copyright (C) 2026 KestrixDAQ"},
      {2026, "Copyright (C) 2026 KestrixDAQ"},
      {2027, "Copyright (C) 2026-2027 KestrixDAQ"},
      {2100, "Copyright (C) 2026-2100 KestrixDAQ"},
  };
  for (const auto& c : cases) EXPECT_EQ(CopyrightLine(c.year), c.line) << c.year;
}

TEST(AboutDialog, OkIsTheOnlyFocusableElementHasTheFocusAndClosesTheDialog) {
  auto dialog = LoadAboutDialog(2030);
  std::vector<std::string> stacking;
  for (const tk::Element* e : dialog->stacking()) stacking.push_back(e->name());
  EXPECT_EQ(stacking, (std::vector<std::string>{"Frame1", "Image1", "Label1", "Command1",
                                                "lblCopyright", "Label3", "Label2"}));
  EXPECT_EQ(dialog->caption(), "Kestrix Data Acquisition Control");
  EXPECT_EQ(dialog->width(), 3840);
  EXPECT_EQ(dialog->height(), 2295);
  EXPECT_EQ(dialog->get("Label2").caption(), "Version:  1.0");
  EXPECT_EQ(dialog->get("Image1").container(), &dialog->get("Frame1"));
  ASSERT_EQ(dialog->tabOrder().size(), 1u);
  // An assertion that ends the test, because the press below dereferences the focused element.
  ASSERT_EQ(dialog->focused(), &dialog->get("Command1"));
  dialog->setVisible(true);
  tk::Press(*dialog, *dialog->focused());  // Enter or the space bar
  EXPECT_FALSE(dialog->visible());
}

// Records the dialogs it is given, and whether each was shown and loaded.
class RecordingRunner : public tk::ModalRunner {
 public:
  // The test counts these pointers without dereferencing them, so it does not rely on a dialog
  // outliving its showing.
  std::vector<const tk::Form*> dialogs;
  std::vector<std::string> lines;
  void runModal(tk::Form& dialog) override {
    EXPECT_TRUE(dialog.visible());
    dialogs.push_back(&dialog);
    lines.push_back(dialog.get("lblCopyright").caption());
    tk::Press(dialog, dialog.get("Command1"));
  }
};

TEST(AboutDialog, EveryShowingBuildsAndLoadsAFreshDialog) {
  RecordingRunner runner;
  ShowAboutDialog(runner, 2026);
  ShowAboutDialog(runner, 2028);
  EXPECT_EQ(runner.lines, (std::vector<std::string>{"Copyright (C) 2026 KestrixDAQ",
                                                    "Copyright (C) 2026-2028 KestrixDAQ"}));
  EXPECT_EQ(runner.dialogs.size(), 2u);
}

}  // namespace
}  // namespace kx
