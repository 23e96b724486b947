#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kx {

// Where the keyed items of a collection sit: an open-addressing table (linear probing, a
// power of two in size, at most half full) of 0-based positions, each beside the hash of
// its item's key. A slot is 8 bytes and holds no key, so adding an item costs no heap node
// and no key copy; a probe compares hashes and asks the collection to compare the keys
// only when the hashes agree. The collection rebuilds the table from its entries when
// positions shift.
class KeyIndex {
 public:
  static constexpr size_t kNone = SIZE_MAX;

  // The position, among those stored under `hash`, whose key `same(position)` accepts;
  // kNone when there is none.
  template <class Same>
  size_t find(uint32_t hash, const Same& same) const {
    if (slots_.empty()) return kNone;
    for (size_t i = home(hash);; i = (i + 1) & mask()) {
      const Slot& slot = slots_[i];
      if (slot.position == 0) return kNone;
      if (slot.hash == hash && same(slot.position - 1)) return slot.position - 1;
    }
  }

  // Makes room for `keys` keys in all, so that inserting up to that many allocates nothing.
  void reserve(size_t keys);
  // Notes the position of a key that the index does not hold yet. There must be room for
  // it (reserve): inserting never allocates, so it cannot fail halfway.
  void insert(uint32_t hash, size_t position) noexcept;
  size_t size() const { return keys_; }
  // Forgets every key and keeps the room.
  void clear() noexcept;

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t position = 0;  // the position + 1; 0 for an empty slot
  };
  size_t home(uint32_t hash) const;
  size_t mask() const { return slots_.size() - 1; }
  void place(Slot slot) noexcept;

  std::vector<Slot> slots_;
  size_t keys_ = 0;
  int shift_ = 64;  // 64 - log2 of the number of slots
};

}  // namespace kx
