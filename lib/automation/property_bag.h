#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// A bag held in memory, entries in the order they were first written. Each name is found
// through an index by its case-folded form, so that a bag of any size is read and written
// in time linear in its entries.
class MemoryPropertyBag : public PropertyBag {
 public:
  using Entries = std::vector<std::pair<std::string, Variant>>;

  MemoryPropertyBag() = default;
  // A bag holding the entries, each stored in turn.
  explicit MemoryPropertyBag(const Entries& entries);

  std::optional<Variant> find(std::string_view name) const override;
  void store(std::string_view name, const Variant& value) override;
  const Entries& entries() const { return entries_; }

 private:
  Entries entries_;
  std::unordered_map<std::string, size_t> index_;  // position in entries_ by folded name
};

}  // namespace kx
