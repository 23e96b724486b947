#pragma once

#include <cstdint>
#include <optional>

#include "sim/sim_clock.h"

namespace kx::sim {

// The board's timebases by code: -3 is 50 ns, -1 200 ns, 1 1 us, 2 10 us, 3 100 us,
// 4 1 ms, 5 10 ms. An interval counts periods of its timebase and is at least 2.
std::optional<Nanos> TimebasePeriod(int16_t code);

// The period of `interval` periods of timebase `code`, or nothing for an unknown code or
// an interval below 2.
std::optional<Nanos> ClockPeriod(int16_t code, int64_t interval);

struct TimebaseChoice {
  int16_t timebase;
  int64_t interval;
};

// The timebase and interval (2 to `largest`) whose period is closest to 1 / rate, the
// finer timebase on a tie; nothing for a rate that is not positive and finite or whose
// closest period is off by more than half the period asked for (beyond 10 MS/s, below
// one sample in 164 s for a 16-bit interval).
std::optional<TimebaseChoice> ChooseTimebase(double rate, int64_t largest);

}  // namespace kx::sim
