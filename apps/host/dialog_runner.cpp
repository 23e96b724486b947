#include "host/dialog_runner.h"

#include "log/log_line.h"
#include "toolkit/user_input.h"

namespace kx::host {

namespace {

// The text an element shows: a text box its text, a frame, button or label its caption;
// a hidden element shows nothing.
const std::string* ShownText(const tk::Element& e) {
  if (!e.shown() || e.kind() == tk::ElementKind::Image || e.kind() == tk::ElementKind::SpinButton) {
    return nullptr;
  }
  const std::string& text = e.kind() == tk::ElementKind::TextBox ? e.text() : e.caption();
  return text.empty() ? nullptr : &text;
}

}  // namespace

void DialogRunner::runModal(tk::Form& dialog) {
  out_ << "dialog " << QuoteText(dialog.caption()) << "\n";
  for (const tk::Element* e : dialog.stacking()) {
    if (const std::string* text = ShownText(*e))
      out_ << "  " << e->name() << " " << QuoteText(*text) << "\n";
  }
  if (tk::Element* focused = dialog.focused()) {
    input_([&dialog, focused] { tk::Press(dialog, *focused); });
  }
  dialog.setVisible(false);
}

}  // namespace kx::host
