#include <gtest/gtest.h>

#include <sstream>

#include "host/dialog_runner.h"
#include "toolkit/event_queue.h"

namespace kx::shell {
namespace {

struct Dialog {
  tk::EventQueue queue;
  std::ostringstream out;
  host::DialogRunner runner{out, [this](std::function<void()> a) {
                              queue.post(std::move(a));
                              queue.drain();
                            }};
  tk::Form form{"dlgTest", "Say \"hi\"", 3840, 2295};
};

TEST(ShellDialogRunner, ShowsTheTextsInStackingOrderThenPressesTheFocusedElement) {
  Dialog d;
  tk::Element& frame = d.form.add("Frame1", tk::ElementKind::Frame, nullptr);
  d.form.add("Image1", tk::ElementKind::Image, &frame);
  d.form.add("Label1", tk::ElementKind::Label, &frame).setCaption("Inside\tthe frame");
  tk::Element& ok = d.form.add("Command1", tk::ElementKind::CommandButton, nullptr);
  ok.setCaption("OK");
  d.form.add("lblEmpty", tk::ElementKind::Label, nullptr);
  tk::Element& hidden = d.form.add("lblHidden", tk::ElementKind::Label, nullptr);
  hidden.setCaption("not shown");
  hidden.setVisible(false);
  int pressed = 0;
  ok.onClick = [&] {
    ++pressed;
    d.form.setVisible(false);
  };
  d.form.setVisible(true);
  ASSERT_TRUE(d.form.setFocus(ok));

  d.runner.runModal(d.form);
  EXPECT_EQ(d.out.str(),
            "dialog \"Say \\\"hi\\\"\"\n"
            "  Label1 \"Inside\\tthe frame\"\n"
            "  Command1 \"OK\"\n");
  EXPECT_EQ(pressed, 1);
  EXPECT_FALSE(d.form.visible());
}

TEST(ShellDialogRunner, ADialogWithoutFocusIsClosedRatherThanWaitedOn) {
  Dialog d;
  d.form.add("Label1", tk::ElementKind::Label, nullptr).setCaption("Only text");
  d.form.setVisible(true);
  d.runner.runModal(d.form);
  EXPECT_EQ(d.out.str(), "dialog \"Say \\\"hi\\\"\"\n  Label1 \"Only text\"\n");
  EXPECT_FALSE(d.form.visible());
}

}  // namespace
}  // namespace kx::shell
