#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "control/fakes.h"
#include "script/script_driver.h"

namespace kx::fuzz {

// A host for a control under a fuzzer: the tests' host (test::FakeSite), with a locale
// the target picks and a yield that runs what the target put in onYield (the user's input
// meanwhile). The driver is reached without the logging layer, whose text for every
// driver call would slow the fuzzer down.
struct FuzzSite : test::FakeSite {
  ScriptDriver& script = fakeDriver.script;
  Driver& driver() override { return script; }
};

// Takes the fuzzer's bytes one small choice at a time; past the end every choice is 0.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return pos_ >= size_; }
  uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // A number from 0 to n - 1.
  uint32_t below(uint32_t n) { return n == 0 ? 0 : byte() % n; }
  int16_t i16() {
    const uint16_t low = byte();
    return static_cast<int16_t>(low | static_cast<uint16_t>(byte() << 8));
  }
  // Up to `most` bytes as text.
  std::string_view text(size_t most) {
    const size_t n = std::min(most, size_ - std::min(pos_, size_));
    const std::string_view t(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return t;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace kx::fuzz
