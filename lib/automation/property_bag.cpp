#include "automation/property_bag.h"

#include "automation/convert.h"
#include "automation/text.h"

namespace kx {

namespace {

bool SameSetting(const Variant& a, const Variant& b) {
  if (a.isNumeric() && b.isNumeric()) return ToR8(a, Locale::C()) == ToR8(b, Locale::C());
  return a == b;
}

}  // namespace

Variant ReadProperty(const PropertyBag& bag, std::string_view name, const Variant& fallback) {
  std::optional<Variant> stored = bag.find(name);
  return stored ? std::move(*stored) : fallback;
}

void WriteProperty(PropertyBag& bag, std::string_view name, const Variant& value,
                   const Variant& fallback) {
  if (!SameSetting(value, fallback)) bag.store(name, value);
}

std::optional<Variant> MemoryPropertyBag::find(std::string_view name) const {
  for (const auto& [entryName, value] : entries_) {
    if (EqualsNoCase(entryName, name)) return value;
  }
  return std::nullopt;
}

void MemoryPropertyBag::store(std::string_view name, const Variant& value) {
  for (auto& [entryName, stored] : entries_) {
    if (EqualsNoCase(entryName, name)) {
      stored = value;
      return;
    }
  }
  entries_.emplace_back(std::string(name), value);
}

}  // namespace kx
