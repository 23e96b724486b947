// The simulated board's double-buffered acquisition. In real time the acquisition's own
// thread fills the ring by the clock, and each query first measures the clock against
// the half the reader has not copied out, so that a slow reader meets the overrun at the
// instant the board converts the first sample it has no room for. In virtual time a
// query brings the board's time on to the end of the reader's next half (and, with
// `ringRunAhead`, further on at each half taken), so the ring runs as fast as its reader.
#include <algorithm>

#include "sim/fault_check.h"
#include "sim/sim_driver.h"
#include "sim/status_codes.h"

namespace kx::sim {

bool SimDriver::RingFits(int32_t count, int64_t k) { return count > 0 && count % (2 * k) == 0; }

Acquisition* SimDriver::ringOf(int16_t device, int16_t& status) {
  SimBoard* b = board(device);
  status = !b                        ? status::kNoBoard
           : !b->acquisition         ? status::kNotStarted
           : !b->acquisition->ring() ? status::kNoRing
                                     : 0;
  return status == 0 ? b->acquisition.get() : nullptr;
}

void SimDriver::advanceTo(Nanos at) {
  virtualNow_ = std::max(virtualNow_, std::min(at, kEndOfBoardTime));
}

// A trigger not yet come is searched for as DAQ_Check does, a stretch per query, but
// never more than a half's time at once: the samples due when the trigger is found
// within the stretch must fit the ring.
void SimDriver::fillRingTo(Acquisition& a, int64_t target) {
  if (!a.begun()) {
    advance(std::min<int64_t>(config_.samplesPerCheck, a.ring()->half()), a.samplePeriod());
    a.advanceTo(now());
    if (!a.begun()) return;
  }
  if (a.filled() < target) advanceTo(a.instantOf(target - 1) + 1);
  a.advanceTo(now());
}

int16_t SimDriver::DAQ_Ring_Config(int16_t device, int16_t onOff) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return status::kNoBoard;
  if (onOff != 0 && onOff != 1) return status::kBadMode;
  if (b->acquisition) return status::kRunning;
  b->ringNext = onOff == 1;
  return 0;
}

int16_t SimDriver::DAQ_Ring_Check(int16_t device, int16_t& ready, int16_t& stopped) {
  KX_SIM_FAULT();
  ready = 0;
  stopped = 1;
  int16_t s = 0;
  Acquisition* a = ringOf(device, s);
  if (!a) return s;
  Ring& r = *a->ring();
  if (config_.clock == ClockMode::VirtualTime) {
    fillRingTo(*a, (r.taken() + 1) * r.half() + r.taken() * config_.ringRunAhead);
  } else {
    r.admit(a->dueAt(now()));
  }
  if (r.overrun()) return status::kRingOverrun;
  stopped = 0;
  ready = r.ready(a->filled()) ? 1 : 0;
  return 0;
}

int16_t SimDriver::DAQ_Ring_Transfer(int16_t device, std::span<int16_t> buffer, int32_t count,
                                     int32_t& points, int16_t& stopped) {
  KX_SIM_FAULT();
  points = 0;
  stopped = 1;
  int16_t s = 0;
  Acquisition* a = ringOf(device, s);
  if (!a) return s;
  Ring& r = *a->ring();
  stopped = r.overrun() ? 1 : 0;
  if (count < r.half() || buffer.size() < static_cast<size_t>(count)) return status::kBadCount;
  if (config_.clock == ClockMode::VirtualTime) {
    fillRingTo(*a, (r.taken() + 1) * r.half());
  } else {
    r.admit(a->dueAt(now()));
  }
  stopped = 1;
  if (r.overrun()) return status::kRingOverrun;
  stopped = 0;
  if (!r.ready(a->filled())) return 0;
  const auto half = static_cast<size_t>(r.half());
  const std::span<const int16_t> from =
      a->raw().subspan(static_cast<size_t>(r.taken() % 2) * half, half);
  std::copy(from.begin(), from.end(), buffer.begin());
  r.took();
  points = static_cast<int32_t>(half);
  return 0;
}

}  // namespace kx::sim
