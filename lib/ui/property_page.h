#pragma once

#include "automation/dispatch.h"
#include "automation/locale.h"
#include "toolkit/form.h"
#include "ui/property_page_layout.h"

namespace kx {

// One property page: a form of text boxes built from its layout, and the changed flag
// that lets the host enable its apply button. It reaches a control late-bound only, by
// property name, so every value it applies passes the control's own setters.
class PropertyPage {
 public:
  PropertyPage(const PageLayout& layout, const Locale& locale);
  PropertyPage(const PropertyPage&) = delete;
  PropertyPage& operator=(const PropertyPage&) = delete;

  tk::Form& form() { return form_; }
  bool changed() const { return changed_; }
  void clearChanged() { changed_ = false; }

  // Copies the control's settings into the boxes, as text. A box whose text changes
  // marks the page changed, as any edit does.
  void show(Dispatch& control);
  // Assigns every box's text, as a string, to the control's property, changed or not.
  void apply(Dispatch& control);

 private:
  tk::Element& box(std::string_view setting) const;

  const PageLayout& layout_;
  const Locale& locale_;
  tk::Form form_;
  bool changed_ = false;
};

}  // namespace kx
