#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "automation/locale.h"
#include "core/site.h"
#include "script/script_driver.h"
#include "toolkit/event_queue.h"
#include "toolkit/form.h"

namespace kx::fuzz {

// Time that moves only at a yield, so that a run is the same every time it is replayed.
class StepClock : public MonotonicClock {
 public:
  std::chrono::nanoseconds time{0};
  std::chrono::nanoseconds now() const override { return time; }
};

// Closes a dialog at once, as a user who dismisses it would.
class ClosingRunner : public tk::ModalRunner {
 public:
  void runModal(tk::Form& dialog) override { dialog.setVisible(false); }
};

// A host for a control under a fuzzer: the scripted driver, a locale the target picks,
// and a yield that runs what the target put in onYield (the user's input meanwhile).
class FuzzSite : public Site {
 public:
  ScriptDriver script;
  Locale userLocale = Locale::English();
  StepClock stepClock;
  ClosingRunner runner;
  std::function<void()> onYield;

  Driver& driver() override { return script; }
  void propertyChanged(std::string_view) override {}
  const Locale& locale() const override { return userLocale; }
  Date today() const override { return Date{2024, 5, 17}; }
  const MonotonicClock& clock() const override { return stepClock; }
  void yield() override {
    stepClock.time += std::chrono::milliseconds(1);
    if (onYield) onYield();
  }
  tk::ModalRunner& modal() override { return runner; }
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
