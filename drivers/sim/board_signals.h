#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/output_timeline.h"
#include "sim/quantiser.h"
#include "sim/sim_clock.h"
#include "sim/sim_config.h"

namespace kx::sim {

// The signals at the inputs and at PFI0 of one board, as functions of board time. They
// depend on the time alone (noise too), so a sample reads the same whichever thread
// takes it and whenever.
class BoardSignals {
 public:
  // `outputs` must outlive this object.
  BoardSignals(const BoardConfig& config, int32_t inputChannels, const OutputTimeline& outputs);

  // The volts at input `channel` at `at`.
  double input(int16_t channel, Nanos at) const;

  // Writes `n` codes of input `channel`, sampled at `first`, `first + step`, ..., to
  // `out[0]`, `out[stride]`, ...
  void fill(int16_t channel, Nanos first, Nanos step, size_t n, int16_t* out, size_t stride,
            const Quantiser& q) const;

  // PFI0 as a digital line and as an analog level.
  bool pfi0High(Nanos at) const;
  double pfi0Volts(Nanos at) const { return pfi0High(at) ? pfi0_.level : 0.0; }
  // The first edge of PFI0 at or after `from` (falling or rising), or nothing when the
  // line is silent.
  std::optional<Nanos> pfi0Edge(Nanos from, bool falling) const;

 private:
  const SignalConfig& signal(int16_t channel) const;

  std::vector<SignalConfig> inputs_;
  Pfi0Config pfi0_;
  const OutputTimeline& outputs_;
};

}  // namespace kx::sim
