#include "ui/property_page.h"

#include <string>

#include "automation/convert.h"

namespace kx {

namespace {

void AddLabel(tk::Form& form, const PageLabel& label, int32_t tab) {
  tk::Element& e = form.add(std::string(label.name), tk::ElementKind::Label, nullptr);
  e.setCaption(std::string(label.caption));
  e.setRect(label.rect);
  e.setTabIndex(tab);
}

}  // namespace

// Each row adds its caption label, its box and its hint, so a box lies over its labels.
// The caption label takes the tab position before its box; hints come after every box.
// Labels never take the focus, so only the boxes' positions order the keyboard.
PropertyPage::PropertyPage(const PageLayout& layout, const Locale& locale)
    : layout_(layout),
      locale_(locale),
      form_(std::string(layout.caption), std::string(layout.caption), kPageWidth, kPageHeight) {
  form_.setFont(tk::Font{"MS Sans Serif", 8.25, 400, 0});
  int32_t hintTab = static_cast<int32_t>(2 * layout.rows.size()) + 1;
  for (const PageRow& row : layout.rows) {
    AddLabel(form_, row.caption, row.tab - 1);
    tk::Element& box = form_.add(std::string(row.box), tk::ElementKind::TextBox, nullptr);
    box.setRect(row.boxRect);
    box.setTabIndex(row.tab);
    box.onChange = [this] { changed_ = true; };
    if (!row.hint.name.empty()) AddLabel(form_, row.hint, hintTab++);
  }
}

tk::Element& PropertyPage::box(std::string_view setting) const {
  for (const PageRow& row : layout_.rows) {
    if (row.setting == setting) return form_.get(row.box);
  }
  Raise(err::SubscriptRange,
        "The page " + form_.name() + " has no box for " + std::string(setting));
}

// A failed late-bound call reaches whoever drove the page: the page has no message of
// its own to put in its place.
void PropertyPage::show(Dispatch& control) {
  for (const std::string_view setting : layout_.transferOrder) {
    const Variant value = ValueOf(HostInvokeByName(control, setting, MemberKind::Get, {}));
    box(setting).setText(ToText(value, locale_));
  }
}

void PropertyPage::apply(Dispatch& control) {
  for (const std::string_view setting : layout_.transferOrder) {
    const Variant text(box(setting).text());
    ValueOf(HostInvokeByName(control, setting, MemberKind::Put, std::span(&text, 1)));
  }
}

}  // namespace kx
