#include "engine/compute_delta_t.h"

namespace kx {

namespace {

double Period(int16_t timebase) {
  switch (timebase) {
    case -3:
      return 5e-8;
    case -1:
      return 2e-7;
    case 1:
      return 1e-6;
    case 2:
      return 1e-5;
    case 3:
      return 1e-4;
    case 4:
      return 1e-3;
    case 5:
      return 1e-2;
    default:
      return 0.0;
  }
}

}  // namespace

double ComputeDeltaT(int16_t timebase, int32_t interval) { return Period(timebase) * interval; }

}  // namespace kx
