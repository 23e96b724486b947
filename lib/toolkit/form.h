#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/element.h"

namespace kx::tk {

// A form (the control's face, a property page, a dialog): its elements, their stacking
// (first bottom-most), the focus and the tab order.
class Form {
 public:
  Form(std::string name, std::string caption, int32_t width, int32_t height);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }
  const std::string& caption() const { return caption_; }
  void setCaption(std::string c) { caption_ = std::move(c); }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  void setSize(int32_t w, int32_t h) {
    width_ = w;
    height_ = h;
  }
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  const Font& font() const { return font_; }
  void setFont(Font f) { font_ = std::move(f); }

  // Adds an element on top of the stacking; container nullptr means the form itself.
  Element& add(std::string name, ElementKind kind, Element* container);
  Element* find(std::string_view name) const;  // without regard to case
  Element& get(std::string_view name) const;   // raises 9 when there is none
  const std::vector<Element*>& stacking() const { return stacking_; }

  void bringToFront(Element& e);
  // True when a is drawn over b.
  bool isInFront(const Element& a, const Element& b) const;

  // The element's rectangle measured from the form's client area.
  Rect absoluteRect(const Element& e) const;
  // The front-most shown element at a point of the client area (elements inside a
  // frame lie over the frame), or nullptr.
  Element* hitTest(int32_t x, int32_t y) const;

  // Focusable, usable elements in TabIndex order.
  std::vector<Element*> tabOrder() const;
  Element* focused() const { return focused_; }
  // Moves the focus; a text box that loses it to another element runs Validate first.
  // Returns false (and changes nothing) when e cannot take the focus.
  bool setFocus(Element& e);
  void clearFocus() { focused_ = nullptr; }

 private:
  friend class Element;
  Element* hitIn(const Element* container, int32_t x, int32_t y, int32_t ox, int32_t oy) const;

  std::string name_;
  std::string caption_;
  int32_t width_;
  int32_t height_;
  bool visible_ = false;
  Font font_;
  std::vector<std::unique_ptr<Element>> owned_;
  std::vector<Element*> stacking_;
  Element* focused_ = nullptr;
  bool validating_ = false;  // a Validate handler is running
};

}  // namespace kx::tk
