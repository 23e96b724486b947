#include "board/timebases.h"

#include <algorithm>
#include <cmath>

namespace kx::board {

std::optional<Nanos> ClockPeriod(int16_t code, int64_t interval) {
  const auto period = TimebasePeriodNs(code);
  if (!period || interval < kMinimumInterval) return std::nullopt;
  return *period * interval;
}

std::optional<TimebaseChoice> ChooseTimebase(double rate, int64_t largest) {
  if (!std::isfinite(rate) || rate <= 0.0) return std::nullopt;
  const double wanted = 1e9 / rate;  // nanoseconds
  // A rate so small that its period is beyond a double is beyond every timebase too.
  if (!std::isfinite(wanted)) return std::nullopt;
  std::optional<TimebaseChoice> best;
  double bestError = 0.0;
  for (const Timebase& t : kTimebases) {
    const double ticks =
        std::clamp(std::round(wanted / static_cast<double>(t.periodNs)),
                   static_cast<double>(kMinimumInterval), static_cast<double>(largest));
    const double error = std::abs(ticks * static_cast<double>(t.periodNs) - wanted);
    if (!best || error < bestError) {
      best = TimebaseChoice{t.code, static_cast<int64_t>(ticks)};
      bestError = error;
    }
  }
  if (bestError > wanted / 2) return std::nullopt;  // the period asked for is beyond reach
  return best;
}

}  // namespace kx::board
