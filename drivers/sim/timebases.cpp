#include "sim/timebases.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kx::sim {

namespace {

struct Timebase {
  int16_t code;
  Nanos period;
};

constexpr std::array<Timebase, 7> kTimebases = {
    {{-3, 50}, {-1, 200}, {1, 1000}, {2, 10000}, {3, 100000}, {4, 1000000}, {5, 10000000}}};

constexpr int64_t kMinimumInterval = 2;

}  // namespace

std::optional<Nanos> TimebasePeriod(int16_t code) {
  for (const Timebase& t : kTimebases)
    if (t.code == code) return t.period;
  return std::nullopt;
}

std::optional<Nanos> ClockPeriod(int16_t code, int64_t interval) {
  const auto period = TimebasePeriod(code);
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
        std::clamp(std::round(wanted / static_cast<double>(t.period)),
                   static_cast<double>(kMinimumInterval), static_cast<double>(largest));
    const double error = std::abs(ticks * static_cast<double>(t.period) - wanted);
    if (!best || error < bestError) {
      best = TimebaseChoice{t.code, static_cast<int64_t>(ticks)};
      bestError = error;
    }
  }
  if (bestError > wanted / 2) return std::nullopt;  // the period asked for is beyond reach
  return best;
}

}  // namespace kx::sim
