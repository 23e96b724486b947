#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kx::tk {

enum class ElementKind {
  Label,
  TextBox,
  Frame,
  CommandButton,
  CheckBox,
  OptionButton,
  SpinButton,
  Image
};

const char* KindName(ElementKind kind);

// Positions and sizes in twips; Left and Top from the container's outer top-left corner.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool contains(int32_t x, int32_t y) const {
    return x >= left && x < left + width && y >= top && y < top + height;
  }
  bool operator==(const Rect&) const = default;
};

struct Font {
  std::string name = "MS Sans Serif";
  double points = 8.25;
  int weight = 400;  // 700 is bold
  int charset = 0;
  bool operator==(const Font&) const = default;
};

class Form;

// One element of a form. Setting a value, a selection or a text from code raises the
// element's event exactly as a user's change does, synchronously, and only when the
// value actually changes: handlers and the code that sets values re-enter each other.
class Element {
 public:
  Element(Form& form, std::string name, ElementKind kind, Element* container);
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  const std::string& name() const { return name_; }
  ElementKind kind() const { return kind_; }
  Element* container() const { return container_; }
  Form& form() const { return form_; }

  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption) { caption_ = std::move(caption); }

  // Text boxes: Change runs whenever the text changes, whoever changes it. The text is
  // the user's edit from typeText (a user's typing, tk::Type) until code writes it with
  // setText: a handler can tell what the user typed from what the control showed, and
  // commit only the former. takeUserEdit answers the same and leaves the text the
  // control's, for a handler that has committed the edit.
  const std::string& text() const { return text_; }
  void setText(std::string text);
  void typeText(std::string text);
  bool userEdited() const { return userEdited_; }
  bool takeUserEdit();

  // The element's own settings; a hidden or disabled frame hides or disables what it
  // contains without changing these.
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  bool locked() const { return locked_; }
  void setLocked(bool l) { locked_ = l; }

  // Whether the element shows (it and every container visible) and takes input
  // (shown, and it and every container enabled).
  bool shown() const;
  bool usable() const;

  // Check box: 0 clear, 1 checked, 2 greyed; Click runs when the value changes.
  // Option button: 1 selected, 0 not; selecting one clears the others of its group
  // (the option buttons of the same immediate container); Click runs for the one
  // that becomes selected.
  // Spin button: Change runs when the value changes; a value outside Min..Max is
  // refused with error 380 "Invalid property value".
  int32_t value() const { return value_; }
  void setValue(int32_t v);
  bool selected() const { return value_ != 0; }

  // Spin buttons. Min may exceed Max; the range is between the two. A bound that moves
  // past the value brings the value with it (and Change runs).
  int32_t min() const { return min_; }
  int32_t max() const { return max_; }
  void setMin(int32_t v);
  void setMax(int32_t v);
  // The user presses an arrow: Up or Down runs, then the value steps by one within range.
  void spin(bool up);

  const Rect& rect() const { return rect_; }
  void setRect(Rect r) { rect_ = r; }
  int32_t tabIndex() const { return tabIndex_; }
  void setTabIndex(int32_t t) { tabIndex_ = t; }
  const Font& font() const;
  void setFont(Font f);

  // Whether the kind can hold the focus at all (labels, frames and images cannot).
  bool focusable() const;

  std::function<void()> onClick;
  std::function<void()> onChange;
  std::function<void()> onValidate;
  std::function<void()> onUp;
  std::function<void()> onDown;

 private:
  void clampToRange();
  void select();
  void changeText(std::string text, bool byUser);

  Form& form_;
  std::string name_;
  ElementKind kind_;
  Element* container_;
  std::string caption_;
  std::string text_;
  bool userEdited_ = false;
  bool visible_ = true;
  bool enabled_ = true;
  bool locked_ = false;
  int32_t value_ = 0;
  int32_t min_ = 0;
  int32_t max_ = 100;
  Rect rect_;
  int32_t tabIndex_ = 0;
  bool ownFont_ = false;
  Font font_;
};

// Runs a handler through a copy, so that a handler that replaces itself (or another
// handler of the same element) while it runs does not destroy the code being run.
inline void Fire(const std::function<void()>& handler) {
  if (!handler) return;
  std::function<void()> run = handler;
  run();
}

}  // namespace kx::tk
