#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/collection_key_index.h"
#include "automation/dispatch.h"
#include "automation/variant.h"

namespace kx {

// The standard automation collection: items at 1-based positions, each optionally under
// a unique string key compared without regard to case. Key lookup is constant time.
// Errors: 5 for a missing key or a bad argument, 9 for a position out of range,
// 457 for a key that is already used. The entries are held by value in one array and the
// key index (KeyIndex) points at their positions, so an item costs no heap allocation of
// the collection's own. A reference to an item stays valid until the next Add, Remove,
// RemoveIf or Reserve.
class Collection : public Dispatch {
 public:
  static std::shared_ptr<Collection> Create() { return std::make_shared<Collection>(); }

  void Add(Variant item, std::optional<std::string> key = std::nullopt);
  // Makes room for n items, so that adding up to n grows neither the entries nor the key
  // index step by step.
  void Reserve(size_t n);
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  // By 1-based position (a number) or by key (a string).
  const Variant& Item(const Variant& index) const;
  Variant& Item(const Variant& index);
  void Remove(const Variant& index);

  const Variant& At(int32_t position) const;  // 1-based; raises 9 outside 1..Count
  Variant& At(int32_t position);
  const Variant* FindKey(std::string_view key) const;  // nullptr when absent
  Variant* FindKey(std::string_view key);
  bool Contains(std::string_view key) const { return FindKey(key) != nullptr; }
  const std::optional<std::string>& KeyAt(int32_t position) const;

  // Removes, in one linear pass, every item that the predicate accepts.
  using DropTest = std::function<bool(const Variant& item, const std::optional<std::string>& key)>;
  void RemoveIf(const DropTest& drop);

  const TypeInfo& typeInfo() const override;
  std::string_view className() const override { return "Collection"; }
  Variant invoke(DispId id, MemberKind kind, std::span<const Variant> args) override;

 private:
  struct Entry {
    Variant value;
    std::optional<std::string> key;
    uint32_t hash = 0;  // HashNoCase of the key, kept so that the index is rebuilt unhashed
  };
  size_t indexOf(const Variant& index) const;
  size_t positionOfKey(std::string_view key) const;  // 0-based; KeyIndex::kNone when absent
  void reindex() noexcept;

  std::vector<Entry> entries_;
  KeyIndex index_;
};

// The records held in a collection are objects; these read them back typed.
template <class T>
std::shared_ptr<T> ObjectAs(const Variant& v) {
  if (const ObjectRef* o = v.get<ObjectRef>()) return std::dynamic_pointer_cast<T>(*o);
  return nullptr;
}

// The object at a 1-based position, typed; nullptr outside 1..Count or for an item of
// another kind.
template <class T>
std::shared_ptr<T> ObjectAt(const Collection& c, int32_t position) {
  if (position < 1 || position > c.Count()) return nullptr;
  return ObjectAs<T>(c.At(position));
}

}  // namespace kx
