#pragma once

#include "driver_interface/clock.h"
#include "sim/sim_clock.h"

namespace kx::sim {

// The host's clock as the board's clock: a host hands the board the clock its controls
// measure time with (real in hosts, virtual in tests), so that both agree on time. The
// host's clock must outlive every board paced by it.
class SiteClock : public SimClock {
 public:
  explicit SiteClock(const MonotonicClock& clock) : clock_(clock) {}
  Nanos now() const override { return clock_.now().count(); }

 private:
  const MonotonicClock& clock_;
};

}  // namespace kx::sim
