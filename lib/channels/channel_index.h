#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

// A set of channel numbers. Channel numbers are 16-bit, so the set is one flat bit table
// of 65 536 entries (8 KiB): membership is one load, with no hashing, no key copy and no
// heap node per channel, and a parse of 32 767 channels touches the same few pages as a
// parse of ten.
class ChannelSet {
 public:
  bool contains(int16_t n) const { return bits_[static_cast<uint16_t>(n)]; }
  void insert(int16_t n) { bits_.set(static_cast<uint16_t>(n)); }

 private:
  std::bitset<65536> bits_;
};

// The channel number that `text` writes in plain decimal: digits with at most a leading
// minus, no leading zero, no blank, "0" but not "-0", within 16 bits. Digits have no
// case, so a collection key matches such a text, without regard to case, only when it is
// the very same text; every other text goes through the collection's own lookup.
std::optional<int16_t> PlainNumber(std::string_view text);

// n in plain decimal.
std::string PlainText(int16_t n);

}  // namespace kx
