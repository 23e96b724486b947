#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kx {

// The board driver's timebases by code: -3 is 50 ns, -1 200 ns, 1 1 us, 2 10 us,
// 3 100 us, 4 1 ms, 5 10 ms. A clock's interval counts periods of its timebase and is
// at least 2. The engine turns a timebase into a sample's time and the drivers turn a
// rate into a timebase with this one table.
struct Timebase {
  int16_t code;
  int64_t periodNs;
};

inline constexpr std::array<Timebase, 7> kTimebases = {
    {{-3, 50}, {-1, 200}, {1, 1000}, {2, 10000}, {3, 100000}, {4, 1000000}, {5, 10000000}}};

inline constexpr int64_t kMinimumInterval = 2;

// The period in nanoseconds of timebase `code`, or nothing for a code the board lacks.
constexpr std::optional<int64_t> TimebasePeriodNs(int16_t code) {
  for (const Timebase& t : kTimebases)
    if (t.code == code) return t.periodNs;
  return std::nullopt;
}

}  // namespace kx
