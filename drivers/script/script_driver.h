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
// polls. A double-buffered acquisition (DAQ_Ring_Config on at its start) never stops by
// itself: each half is ready after the same number of polls of DAQ_Ring_Check, and its
// samples continue the start call's ramp.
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
  // The board of a double-buffered acquisition comes round to an uncopied half once the
  // reader has taken `halves` halves: the ring queries then answer the overrun status.
  void overrunAfter(int32_t halves);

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
  // Whether a start of `count` samples of `k`-channel scans fits a ring: two halves of
  // whole scans.
  static bool RingFits(int32_t count, int32_t k);
  // A start of `count` samples: a ring when DAQ_Ring_Config has turned it on.
  void startRing(int32_t count);
  // Whether the running ring has met its scripted overrun.
  bool overrun() const;
  // DAQ_Check of a ring: it stops only at its overrun, and has converted the halves
  // copied out so far.
  int16_t RingProgress(int16_t& stopped, int32_t& retrieved) const;

  // A double-buffered acquisition as its queries see it.
  struct Ring {
    bool running = false;
    int32_t half = 0;   // samples per half
    int64_t taken = 0;  // halves copied out
    int32_t polls = 0;  // ring queries since the last half was copied
  };

  std::map<int16_t, int32_t> boards_;
  ScriptedFailures failures_;
  double reading_ = 0.0;
  int32_t polls_ = 1;
  Run acquisition_;
  Run generation_;
  Run loaded_;  // what the last waveform load holds, copied into a generation at its start
  int16_t scanChannels_ = 1;  // of the last scan list
  bool ringNext_ = false;     // DAQ_Ring_Config's setting for the next start
  std::optional<int64_t> overrunAfter_;
  Ring ring_;
};

}  // namespace kx
