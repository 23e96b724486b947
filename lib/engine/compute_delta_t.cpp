#include "engine/compute_delta_t.h"

#include "driver_interface/timebases.h"

namespace kx {

// The period divided rather than multiplied by 1e-9, so that it is the double nearest
// the true period (5e-8 for 50 ns) and a sample's time keeps its last digit.
double ComputeDeltaT(int16_t timebase, int32_t interval) {
  const double period = static_cast<double>(TimebasePeriodNs(timebase).value_or(0)) / 1e9;
  return period * interval;
}

}  // namespace kx
