#pragma once

#include <chrono>
#include <cstdint>
#include <limits>

#include "board/nanos.h"

namespace kx::sim {

// Board time in nanoseconds since an arbitrary origin of the clock.
using Nanos = board::Nanos;

// Board time in seconds.
inline double Seconds(Nanos t) { return static_cast<double>(t) * 1e-9; }

// The latest board time: 146 years, beyond any run, and far enough below the end of the
// count that the board may still add the periods of a few samples to it.
inline constexpr Nanos kEndOfBoardTime = std::numeric_limits<Nanos>::max() / 2;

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
