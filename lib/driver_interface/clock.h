#pragma once

#include <chrono>

namespace kx {

// A clock that only goes forward: real time in hosts, virtual time in tests. Hosts hand
// the same clock to a simulated board, so that the board and its host agree on time.
class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  // Time since an arbitrary origin that never changes while the clock lives.
  virtual std::chrono::nanoseconds now() const = 0;
};

// The clock of the system: real time, for hosts.
class SteadyClock final : public MonotonicClock {
 public:
  std::chrono::nanoseconds now() const override {
    return std::chrono::steady_clock::now().time_since_epoch();
  }
};

}  // namespace kx
