/*
 * Opens two PropertyPage forms on a host's selection and treats them as one: the constructor fills
 * both from the first control, the changed flag joins theirs, and apply writes both back before
 * clearing either. With nothing selected the boxes are not filled and apply writes nothing, but it
 * still clears the flags. Pages are looked up by name without regard to case.
 */
#include "ui/property_pages.h"

#include "automation/error.h"
#include "automation/text.h"
#include "ui/property_page.h"

namespace kx {

namespace {

class ControlPages : public PropertyPages {
 public:
  ControlPages(std::vector<ObjectRef> selection, const Locale& locale)
      : selection_(std::move(selection)),
        general_(kGeneralPage, locale),
        triggers_(kTriggersPage, locale) {
    // Filling a box counts as an edit, so changed can be true as soon as the pages open.
    if (Dispatch* control = first()) {
      general_.show(*control);
      triggers_.show(*control);
    }
  }

  tk::Form& page(std::string_view name) override {
    for (PropertyPage* p : {&general_, &triggers_}) {
      if (EqualsNoCase(p->form().name(), name)) return p->form();
    }
    Raise(err::SubscriptRange, "There is no property page named " + std::string(name) +
                                   ": the pages are General and Triggers");
  }

  bool changed() const override { return general_.changed() || triggers_.changed(); }

  // The flags are cleared only once both pages have written their values, as the host's
  // protocol does after a successful apply.
  void apply() override {
    if (Dispatch* control = first()) {
      general_.apply(*control);
      triggers_.apply(*control);
    }
    // Reached only when no put raised. After a failure both flags stay as they were, though values
    // assigned before it remain in the control.
    general_.clearChanged();
    triggers_.clearChanged();
  }

 private:
  Dispatch* first() const { return selection_.empty() ? nullptr : selection_.front().get(); }

  std::vector<ObjectRef> selection_;
  PropertyPage general_;
  PropertyPage triggers_;
};

}  // namespace

std::unique_ptr<PropertyPages> PropertyPages::Open(std::vector<ObjectRef> selection,
                                                   const Locale& locale) {
  return std::make_unique<ControlPages>(std::move(selection), locale);
}

}  // namespace kx
