#pragma once

#include <cstdint>

namespace kx {

// The time in seconds of `interval` ticks of a driver timebase: the period of the code
// (-3 50 ns, -1 200 ns, 1 1 us, 2 10 us, 3 100 us, 4 1 ms, 5 10 ms; any other code 0)
// times the interval. Intervals are taken at 32 bits, so that a generation's update
// interval above 32767 gives its true time. Never fails.
double ComputeDeltaT(int16_t timebase, int32_t interval);

}  // namespace kx
