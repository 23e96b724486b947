/*
 * Reads and writes named settings against fallback values, and keeps such settings in memory.
 * WriteProperty skips a value equal to its fallback and ReadProperty supplies the fallback for an
 * absent name, so both sides must pass the same fallback.
 */
#include "automation/property_bag.h"

#include "automation/convert.h"
#include "automation/text.h"

namespace kx {

namespace {

bool SameSetting(const Variant& a, const Variant& b) {
  // Numbers compare by value across types: an I2 of 5 matches an R8 fallback of 5.0, is not
  // stored, and reads back as the R8.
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

MemoryPropertyBag::MemoryPropertyBag(const Entries& entries) {
  entries_.reserve(entries.size());
  index_.reserve(entries.size());
  for (const auto& [name, value] : entries) store(name, value);
}

std::optional<Variant> MemoryPropertyBag::find(std::string_view name) const {
  const auto it = index_.find(FoldCase(name));
  if (it == index_.end()) return std::nullopt;
  return entries_[it->second].second;
}

void MemoryPropertyBag::store(std::string_view name, const Variant& value) {
  // An existing name keeps its index: storing "WIDTH" after "Width" replaces the value but leaves
  // the first spelling and position.
  const auto [it, added] = index_.emplace(FoldCase(name), entries_.size());
  if (added) {
    entries_.emplace_back(std::string(name), value);
  } else {
    entries_[it->second].second = value;
  }
}

}  // namespace kx
