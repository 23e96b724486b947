#pragma once

#include <chrono>
#include <cstdint>

namespace kx::sim {

// Board time in nanoseconds since an arbitrary origin of the clock.
using Nanos = int64_t;

// The monotonic clock that paces a simulated board in real time. A host hands its own
// in (a test a clock it advances itself); the board only ever asks for the time.
class SimClock {
 public:
  virtual ~SimClock() = default;
  virtual Nanos now() const = 0;
};

// The system's steady clock.
class SteadySimClock : public SimClock {
 public:
  Nanos now() const override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace kx::sim
