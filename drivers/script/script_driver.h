#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "driver_interface/driver.h"
#include "script/scripted_failures.h"

namespace kx {

// A deterministic driver for tests and scripts. Only the boards it is told about
// answer the device-type query; every other call succeeds unless a failure has been
// scripted for it. Acquisitions complete at once: a start call fills its buffer
// before it returns, and the status queries report the end after a set number of
// polls.
class ScriptDriver : public Driver {
 public:
  // Status of a rate conversion for a rate that is not positive and finite, or whose
  // interval does not fit the interval argument.
  static constexpr int16_t kBadRateStatus = -10093;
  // Status of a demultiplexing request whose counts do not describe the buffer.
  static constexpr int16_t kBadCountStatus = -10011;
  // Status of a device-type query for a device number without a board, and of any other
  // information query (this driver knows only the type code).
  static constexpr int16_t kNoBoardStatus = -1;

  // Device `device` answers the device-type query with `typeCode`; replaces an earlier
  // board of that number.
  void board(int16_t device, int32_t typeCode);
  // Calls of `function` fail with `status` after `skip` calls that succeed, for `count`
  // calls (all that follow when not given), counted from now on; replaces an earlier rule
  // for that function. A status of 0 lets the calls go through as usual. Throws
  // std::invalid_argument for an unknown function name or a negative skip or count.
  void fail(std::string function, int16_t status, int32_t skip = 0,
            std::optional<int32_t> count = {});
  // The voltage that every single-point read returns (0 at the start).
  void reading(double volts);
  // The status queries of an acquisition or a generation report it stopped on their
  // `n`th call after its start (1 at the start). Throws std::invalid_argument for n < 1.
  void polls(int32_t n);

  KX_DRIVER_OVERRIDES

 private:
  // One acquisition or generation as its status query sees it.
  struct Run {
    int32_t count = 0;       // samples or points of the run
    int32_t iterations = 0;  // repeats loaded for a generation
    int32_t polls = 0;       // status queries so far
  };
  // Counts one status query of `run`: whether it reports the run stopped, and how many
  // samples or points it reports done.
  bool Poll(Run& run, int32_t& done) const;

  std::map<int16_t, int32_t> boards_;
  ScriptedFailures failures_;
  double reading_ = 0.0;
  int32_t polls_ = 1;
  Run acquisition_;
  Run generation_;
  Run loaded_;  // what the last waveform load holds, copied into a generation at its start
};

}  // namespace kx
