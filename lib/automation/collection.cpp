#include "automation/collection.h"

#include <type_traits>
#include <utility>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/text.h"

namespace kx {

// The entries move, rather than copy, when their array grows.
static_assert(std::is_nothrow_move_constructible_v<Variant>);

// Room is made in the index and in the entries before anything changes, so an add that
// fails (a used key, no memory) leaves the collection as it was.
void Collection::Add(Variant item, std::optional<std::string> key) {
  const uint32_t hash = key ? HashNoCase(*key) : 0;
  if (key) {
    if (positionOfKey(*key) != KeyIndex::kNone) Raise(err::DuplicateKey);
    index_.reserve(index_.size() + 1);
  }
  entries_.push_back(Entry{std::move(item), std::move(key), hash});
  if (entries_.back().key) index_.insert(hash, entries_.size() - 1);
}

size_t Collection::positionOfKey(std::string_view key) const {
  return index_.find(HashNoCase(key),
                     [&](size_t at) { return EqualsNoCase(*entries_[at].key, key); });
}

// A number is a position, text a key; a missing key is error 5, a position outside
// the items error 9.
size_t Collection::indexOf(const Variant& index) const {
  if (const std::string* key = index.get<std::string>()) {
    const size_t at = positionOfKey(*key);
    if (at == KeyIndex::kNone) Raise(err::InvalidCall);
    return at;
  }
  if (!index.isNumeric()) Raise(err::TypeMismatch);
  const int32_t position = ToI4(index, Locale::C());
  if (position < 1 || position > Count()) Raise(err::SubscriptRange);
  return static_cast<size_t>(position - 1);
}

const Variant& Collection::Item(const Variant& index) const {
  return entries_[indexOf(index)].value;
}

Variant& Collection::Item(const Variant& index) {
  return const_cast<Variant&>(std::as_const(*this).Item(index));
}

void Collection::Remove(const Variant& index) {
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(indexOf(index)));
  reindex();
}

const Variant& Collection::At(int32_t position) const {
  if (position < 1 || position > Count()) Raise(err::SubscriptRange);
  return entries_[static_cast<size_t>(position - 1)].value;
}

Variant& Collection::At(int32_t position) {
  return const_cast<Variant&>(std::as_const(*this).At(position));
}

const Variant* Collection::FindKey(std::string_view key) const {
  const size_t at = positionOfKey(key);
  return at == KeyIndex::kNone ? nullptr : &entries_[at].value;
}

Variant* Collection::FindKey(std::string_view key) {
  return const_cast<Variant*>(std::as_const(*this).FindKey(key));
}

const std::optional<std::string>& Collection::KeyAt(int32_t position) const {
  At(position);
  return entries_[static_cast<size_t>(position - 1)].key;
}

void Collection::Reserve(size_t n) {
  entries_.reserve(n);
  index_.reserve(n);
}

// Positions shift when items go, so the index is made again from the kept entries, with
// the hashes they hold. It has room for them already: nothing is allocated.
void Collection::reindex() noexcept {
  index_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].key) index_.insert(entries_[i].hash, i);
  }
}

void Collection::RemoveIf(const DropTest& drop) {
  // The predicate runs over every item before anything changes, so that one that
  // raises leaves the collection as it was.
  std::vector<bool> dropped;
  dropped.reserve(entries_.size());
  for (const Entry& e : entries_) dropped.push_back(drop(e.value, e.key));
  size_t kept = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (dropped[i]) continue;
    if (kept != i) entries_[kept] = std::move(entries_[i]);
    ++kept;
  }
  if (kept == entries_.size()) return;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
  reindex();
}

}  // namespace kx
