#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "driver_interface/driver.h"
#include "sim/fault_rules.h"
#include "sim/sim_board.h"
#include "sim/sim_clock.h"
#include "sim/sim_config.h"

namespace kx::sim {

// The simulated board as a driver: the boards of a configuration, answering every
// operation with the checks and statuses of a board (status_codes.h). In real time an
// acquisition fills the caller's buffer on a thread of its own, paced by the clock; in
// virtual time every DAQ_Check or WFM_Check advances the board's time by the
// configured number of samples, and nothing runs between two calls. A double-buffered
// acquisition (sim_driver_ring.cpp) fills a ring of two halves instead.
class SimDriver : public Driver {
 public:
  // Where the error report shows its messages: one line, without the new line.
  using ReportSink = std::function<void(std::string_view)>;

  // A report sink that writes each message as a line to standard error.
  static ReportSink StandardError();

  // `clock` paces real time and must outlive the driver (by default the steady clock).
  explicit SimDriver(const SimConfig& config, ReportSink report = StandardError(),
                     const SimClock* clock = nullptr);
  ~SimDriver() override;

  KX_DRIVER_OVERRIDES

 private:
  SimBoard* board(int16_t device);
  Nanos now() const;
  // Virtual time: moves the board time on by `samples` periods of `period`.
  void advance(int64_t samples, Nanos period);
  int16_t startAcquisition(SimBoard& b, AcquisitionPlan plan);
  void endAcquisition(SimBoard& b);
  // Whether a start of `count` samples of `k`-channel scans fits a ring: two halves of
  // whole scans.
  static bool RingFits(int32_t count, int64_t k);
  // The running double-buffered acquisition of `device`, or null with `status` set.
  Acquisition* ringOf(int16_t device, int16_t& status);
  // Virtual time: brings the board's time on until the ring holds `target` samples in
  // all, or as far as a trigger not yet come lets it.
  void fillRingTo(Acquisition& a, int64_t target);
  // Virtual time: moves the board's time on to `at`, never back.
  void advanceTo(Nanos at);

  SimConfig config_;
  ReportSink report_;
  SteadySimClock steady_;
  const SimClock& clock_;
  Nanos origin_;
  Nanos virtualNow_ = 0;
  std::map<int16_t, std::unique_ptr<SimBoard>> boards_;
  FaultRules faults_;
};

}  // namespace kx::sim
