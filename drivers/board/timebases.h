#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "board/nanos.h"
#include "board/status_codes.h"
#include "driver_interface/timebases.h"

namespace kx::board {

// The period of `interval` periods of timebase `code` (driver_interface/timebases.h), or nothing
// for an unknown code or an interval below 2.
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

// DAQ_Rate and WFM_Rate of a board, real or simulated: the timebase and the interval of
// the width of `interval` that come closest to `rate` in points per second (units 0,
// the only units a board takes).
template <typename Interval>
int16_t RateClock(double rate, int16_t units, int16_t& timebase, Interval& interval) {
  if (units != 0) return status::kBadMode;
  const auto choice = ChooseTimebase(rate, std::numeric_limits<Interval>::max());
  if (!choice) return status::kBadRate;
  timebase = choice->timebase;
  interval = static_cast<Interval>(choice->interval);
  return 0;
}

}  // namespace kx::board
