/*
 * Finds a form's element by name and prints one of its face properties as text. FaceProperty
 * searches a table that pairs each property name with the function that prints it, so a new
 * property needs only a new row. An unknown element or property raises an automation error.
 */
#include "host/face_access.h"

#include <array>
#include <functional>

#include "automation/error.h"
#include "automation/text.h"
#include "host/printed_forms.h"
#include "log/log_line.h"

namespace kx::host {

namespace {

using tk::Element;

// `print` is a plain function pointer, so the lambdas in the table cannot capture anything.
struct FacePropertyRow {
  std::string_view name;
  std::string (*print)(const Element& e);
};

std::string Number(int32_t v) { return std::to_string(v); }

// An option button's value is whether it is selected.
std::string ValueOf(const Element& e) {
  if (e.kind() == tk::ElementKind::OptionButton) return PrintedBool(e.selected());
  return Number(e.value());
}

// The row count is part of the type and must grow with the table; a count larger than the rows
// would leave entries with a null `print`. The boolean rows build a std::string explicitly because
// each lambda must return exactly the type that the pointer names.
const std::array<FacePropertyRow, 13> kProperties = {{
    {"Caption", [](const Element& e) { return QuoteText(e.caption()); }},
    {"Text", [](const Element& e) { return QuoteText(e.text()); }},
    {"Visible", [](const Element& e) { return std::string(PrintedBool(e.visible())); }},
    {"Enabled", [](const Element& e) { return std::string(PrintedBool(e.enabled())); }},
    {"Locked", [](const Element& e) { return std::string(PrintedBool(e.locked())); }},
    {"Value", ValueOf},
    {"Min", [](const Element& e) { return Number(e.min()); }},
    {"Max", [](const Element& e) { return Number(e.max()); }},
    {"Left", [](const Element& e) { return Number(e.rect().left); }},
    {"Top", [](const Element& e) { return Number(e.rect().top); }},
    {"Width", [](const Element& e) { return Number(e.rect().width); }},
    {"Height", [](const Element& e) { return Number(e.rect().height); }},
    {"TabIndex", [](const Element& e) { return Number(e.tabIndex()); }},
}};

}  // namespace

Element& ElementOf(const tk::Form& form, std::string_view name) {
  Element* e = form.find(name);
  if (!e) Raise(err::SubscriptRange, form.name() + " has no element named " + std::string(name));
  return *e;
}

// The element's kind is not checked: the getter is called on whatever element is given.
std::string FaceProperty(const Element& e, std::string_view property) {
  for (const FacePropertyRow& row : kProperties) {
    if (EqualsNoCase(row.name, property)) return row.print(e);
  }
  Raise(err::NotSupported);
}

}  // namespace kx::host
