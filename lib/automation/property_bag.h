#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/variant.h"

namespace kx {

// The host's store of a control's saved settings: named variant entries, names compared
// without regard to case. Hosts implement it; the control reads and writes through the
// two functions below.
class PropertyBag {
 public:
  virtual ~PropertyBag() = default;
  virtual std::optional<Variant> find(std::string_view name) const = 0;
  virtual void store(std::string_view name, const Variant& value) = 0;
};

// The stored value, or the default when the name has no entry.
Variant ReadProperty(const PropertyBag& bag, std::string_view name, const Variant& fallback);
// Stores the value, except when it equals the default: then nothing is stored. Numbers
// compare by value whatever their type (10000.0 equals the integer 10000); anything else
// compares by type and value.
void WriteProperty(PropertyBag& bag, std::string_view name, const Variant& value,
                   const Variant& fallback);

// A bag held in memory, entries in the order they were first written.
class MemoryPropertyBag : public PropertyBag {
 public:
  std::optional<Variant> find(std::string_view name) const override;
  void store(std::string_view name, const Variant& value) override;
  const std::vector<std::pair<std::string, Variant>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, Variant>> entries_;
};

}  // namespace kx
