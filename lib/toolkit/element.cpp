#include "toolkit/element.h"

#include <algorithm>

#include "automation/error.h"
#include "toolkit/form.h"

namespace kx::tk {

const char* KindName(ElementKind kind) {
  switch (kind) {
    case ElementKind::Label:
      return "Label";
    case ElementKind::TextBox:
      return "TextBox";
    case ElementKind::Frame:
      return "Frame";
    case ElementKind::CommandButton:
      return "CommandButton";
    case ElementKind::CheckBox:
      return "CheckBox";
    case ElementKind::OptionButton:
      return "OptionButton";
    case ElementKind::SpinButton:
      return "SpinButton";
    case ElementKind::Image:
      return "Image";
  }
  return "Element";
}

Element::Element(Form& form, std::string name, ElementKind kind, Element* container)
    : form_(form), name_(std::move(name)), kind_(kind), container_(container) {}

// Every setter below stores the new state before it runs a handler: the handler may set
// the same element again, and must then find the value already in place.

void Element::setText(std::string text) { changeText(std::move(text), false); }

void Element::typeText(std::string text) { changeText(std::move(text), true); }

// Who wrote the text last counts even when the text stays the same: code that writes
// what the box shows takes the box back from the user's edit.
void Element::changeText(std::string text, bool byUser) {
  if (kind_ != ElementKind::TextBox) Raise(err::NotSupported);
  userEdited_ = byUser;
  if (text == text_) return;
  text_ = std::move(text);
  Fire(onChange);
}

bool Element::takeUserEdit() {
  const bool edited = userEdited_;
  userEdited_ = false;
  return edited;
}

void Element::setValue(int32_t v) {
  switch (kind_) {
    case ElementKind::OptionButton:
      if (v != 0) {
        select();
      } else {
        value_ = 0;
      }
      return;
    case ElementKind::CheckBox:
      if (v < 0 || v > 2) Raise(err::InvalidPropertyValue);
      if (v == value_) return;
      value_ = v;
      Fire(onClick);
      return;
    case ElementKind::SpinButton:
      if (v < std::min(min_, max_) || v > std::max(min_, max_)) Raise(err::InvalidPropertyValue);
      if (v == value_) return;
      value_ = v;
      Fire(onChange);
      return;
    default:
      Raise(err::NotSupported);
  }
}

void Element::select() {
  if (value_ != 0) return;
  for (Element* other : form_.stacking()) {
    if (other != this && other->kind_ == ElementKind::OptionButton &&
        other->container_ == container_) {
      other->value_ = 0;
    }
  }
  value_ = 1;
  Fire(onClick);
}

void Element::setMin(int32_t v) {
  if (kind_ != ElementKind::SpinButton) Raise(err::NotSupported);
  min_ = v;
  clampToRange();
}

void Element::setMax(int32_t v) {
  if (kind_ != ElementKind::SpinButton) Raise(err::NotSupported);
  max_ = v;
  clampToRange();
}

void Element::clampToRange() {
  setValue(std::clamp(value_, std::min(min_, max_), std::max(min_, max_)));
}

// Up moves the value one step toward Max, Down toward Min, whichever of the two is larger.
void Element::spin(bool up) {
  if (kind_ != ElementKind::SpinButton) Raise(err::NotSupported);
  Fire(up ? onUp : onDown);
  const int32_t toward = up ? max_ : min_;
  if (value_ < toward) {
    setValue(value_ + 1);
  } else if (value_ > toward) {
    setValue(value_ - 1);
  }
}

bool Element::shown() const {
  for (const Element* e = this; e != nullptr; e = e->container_) {
    if (!e->visible_) return false;
  }
  return true;
}

bool Element::usable() const {
  if (!shown()) return false;
  for (const Element* e = this; e != nullptr; e = e->container_) {
    if (!e->enabled_) return false;
  }
  return true;
}

const Font& Element::font() const { return ownFont_ ? font_ : form_.font(); }

void Element::setFont(Font f) {
  font_ = std::move(f);
  ownFont_ = true;
}

bool Element::focusable() const {
  switch (kind_) {
    case ElementKind::Label:
    case ElementKind::Frame:
    case ElementKind::Image:
      return false;
    default:
      return true;
  }
}

}  // namespace kx::tk
