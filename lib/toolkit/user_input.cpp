#include "toolkit/user_input.h"

#include "automation/error.h"

namespace kx::tk {

namespace {

// What the element does when it is clicked or when the space bar is pressed on it.
void Activate(Element& e) {
  switch (e.kind()) {
    case ElementKind::CommandButton:
      Fire(e.onClick);
      break;
    case ElementKind::OptionButton:
      e.setValue(1);
      break;
    case ElementKind::CheckBox:
      e.setValue(e.value() == 1 ? 0 : 1);
      break;
    default:
      break;
  }
}

}  // namespace

// What gets the click is the element at the point, which need not be the one aimed at.
void ClickAt(Form& form, const Element& target) {
  const Rect r = form.absoluteRect(target);
  Element* hit = form.hitTest(r.left + r.width / 2, r.top + r.height / 2);
  if (hit == nullptr || !hit->usable()) return;
  // Labels, frames and images take no focus: clicking one leaves the focus where it is.
  if (hit->focusable() && !form.setFocus(*hit)) return;
  Activate(*hit);
}

void Press(Form& form, Element& target) {
  if (!form.setFocus(target)) return;
  Activate(target);
}

void Type(Form& form, Element& target, std::string text) {
  if (target.kind() != ElementKind::TextBox) Raise(err::NotSupported);
  if (target.locked() || !form.setFocus(target)) return;
  target.typeText(std::move(text));
}

void Focus(Form& form, Element& target) { form.setFocus(target); }

void Spin(Form& form, Element& target, bool up) {
  if (target.kind() != ElementKind::SpinButton) Raise(err::NotSupported);
  if (!form.setFocus(target)) return;
  target.spin(up);
}

}  // namespace kx::tk
