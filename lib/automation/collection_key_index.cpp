#include "automation/collection_key_index.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <utility>

namespace kx {

namespace {

constexpr size_t kFewestSlots = 16;

}  // namespace

// The hash's bits are spread over the whole slot number by a multiply (Fibonacci
// hashing), so keys that differ in one character do not land in neighbouring slots.
size_t KeyIndex::home(uint32_t hash) const {
  return static_cast<size_t>((uint64_t{hash} * 0x9E3779B97F4A7C15ull) >> shift_);
}

void KeyIndex::place(Slot slot) noexcept {
  size_t i = home(slot.hash);
  while (slots_[i].position != 0) i = (i + 1) & mask();
  slots_[i] = slot;
}

void KeyIndex::reserve(size_t keys) {
  const size_t wanted = std::max(kFewestSlots, std::bit_ceil(2 * keys));
  if (wanted <= slots_.size()) return;
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(wanted));
  shift_ = 64 - std::countr_zero(wanted);
  for (const Slot& slot : old) {
    if (slot.position != 0) place(slot);
  }
}

void KeyIndex::insert(uint32_t hash, size_t position) noexcept {
  assert(2 * (keys_ + 1) <= slots_.size());
  place(Slot{hash, static_cast<uint32_t>(position + 1)});
  ++keys_;
}

void KeyIndex::clear() noexcept {
  std::fill(slots_.begin(), slots_.end(), Slot{});
  keys_ = 0;
}

}  // namespace kx
