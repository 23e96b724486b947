/*
 * Keeps items in order, each with an optional key that ignores case, and finds them by position
 * from 1 or by key. The vector owns the entries, while the map from folded key to entry only
 * points at them. Each entry has its own heap block, so those pointers stay good when the vector
 * grows or shifts. Every change to a keyed entry's presence must therefore update both containers.
 */
#include "automation/collection.h"

#include <algorithm>
#include <utility>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/text.h"

namespace kx {

void Collection::Add(Variant item, std::optional<std::string> key) {
  // The key is folded before it is moved into the entry, and a duplicate is refused before either
  // container changes.
  std::string folded = key ? FoldCase(*key) : std::string();
  if (key && byKey_.contains(folded)) Raise(err::DuplicateKey);
  entries_.push_back(std::make_unique<Entry>(Entry{std::move(item), std::move(key)}));
  if (entries_.back()->key) byKey_.emplace(std::move(folded), entries_.back().get());
}

// A number is a position, text a key; a missing key is error 5, a position outside
// the items error 9.
size_t Collection::indexOf(const Variant& index) const {
  if (const std::string* key = index.get<std::string>()) {
    const auto found = byKey_.find(FoldCase(*key));
    if (found == byKey_.end()) Raise(err::InvalidCall);
    // The map gives an entry but not its position, so a linear scan finds it.
    const auto at = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const auto& e) { return e.get() == found->second; });
    return static_cast<size_t>(at - entries_.begin());
  }
  if (!index.isNumeric()) Raise(err::TypeMismatch);
  const int32_t position = ToI4(index, Locale::C());
  if (position < 1 || position > Count()) Raise(err::SubscriptRange);
  return static_cast<size_t>(position - 1);
}

const Variant& Collection::Item(const Variant& index) const {
  // Text goes straight to the map, which spares the scan in indexOf. The text "2" is thus a key,
  // never a position.
  if (const std::string* key = index.get<std::string>()) {
    if (const Variant* v = FindKey(*key)) return *v;
    Raise(err::InvalidCall);
  }
  return entries_[indexOf(index)]->value;
}

Variant& Collection::Item(const Variant& index) {
  return const_cast<Variant&>(std::as_const(*this).Item(index));
}

void Collection::Remove(const Variant& index) {
  const auto at = entries_.begin() + static_cast<std::ptrdiff_t>(indexOf(index));
  // The map lets go first, because erasing the entry destroys the key text read here.
  if ((*at)->key) byKey_.erase(FoldCase(*(*at)->key));
  entries_.erase(at);
}

const Variant& Collection::At(int32_t position) const {
  if (position < 1 || position > Count()) Raise(err::SubscriptRange);
  return entries_[static_cast<size_t>(position - 1)]->value;
}

Variant& Collection::At(int32_t position) {
  return const_cast<Variant&>(std::as_const(*this).At(position));
}

const Variant* Collection::FindKey(std::string_view key) const {
  const auto found = byKey_.find(FoldCase(key));
  return found == byKey_.end() ? nullptr : &found->second->value;
}

Variant* Collection::FindKey(std::string_view key) {
  return const_cast<Variant*>(std::as_const(*this).FindKey(key));
}

const std::optional<std::string>& Collection::KeyAt(int32_t position) const {
  // Called for its range check alone; it raises before the index below is used.
  At(position);
  return entries_[static_cast<size_t>(position - 1)]->key;
}

void Collection::Reserve(size_t n) {
  entries_.reserve(n);
  byKey_.reserve(n);
}

void Collection::RemoveIf(const DropTest& drop) {
  // The predicate runs over every item before anything changes, so that one that
  // raises leaves the collection as it was.
  std::vector<bool> dropped;
  dropped.reserve(entries_.size());
  for (const auto& e : entries_) dropped.push_back(drop(e->value, e->key));
  size_t kept = 0;
  // Survivors slide down over dropped slots in order. With A, B, C and B dropped, B's key leaves
  // the map, C moves to slot 1 and frees B, and the resize cuts the emptied last slot.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!dropped[i]) {
      entries_[kept++] = std::move(entries_[i]);
    } else if (entries_[i]->key) {
      byKey_.erase(FoldCase(*entries_[i]->key));
    }
  }
  entries_.resize(kept);
}

}  // namespace kx
