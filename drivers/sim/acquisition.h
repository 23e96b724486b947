#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "sim/board_signals.h"
#include "sim/quantiser.h"
#include "sim/sim_clock.h"

namespace kx::sim {

// When an acquisition starts sampling once it has been started.
struct TriggerPlan {
  enum class Kind { Immediate, Digital, Analog };
  Kind kind = Kind::Immediate;
  bool falling = true;  // the edge
  bool onPfi0 = true;   // analog: PFI0, or the first channel of the acquisition
  double level = 0.0;   // analog: volts at the source
};

struct AcquisitionPlan {
  std::vector<int16_t> channels;  // the scan list (one entry for a single channel)
  std::vector<int16_t> gains;
  Nanos samplePeriod = 0;  // between two conversions
  Nanos scanPeriod = 0;    // between the starts of two scans
  std::span<int16_t> raw;  // the caller's buffer, `count` elements long at least
  Nanos startedAt = 0;
  TriggerPlan trigger;
};

// One acquisition of a board: waits for its trigger, then writes sample e of the raw
// buffer (scan e / k, channel e % k of k) with the input at the instant
// start + (e / k) x scanPeriod + (e % k) x samplePeriod, for every instant before the
// board time it is advanced to. Sample instants come from the board's clock, never from
// when the filling ran.
class Acquisition {
 public:
  Acquisition(const BoardSignals& signals, int16_t bits, AcquisitionPlan plan);
  // Stops the pacing thread, if any, before the buffer goes back to the caller.
  ~Acquisition();
  Acquisition(const Acquisition&) = delete;
  Acquisition& operator=(const Acquisition&) = delete;

  // Samples every instant before `now`. Called by one thread at a time: the caller's in
  // virtual time, the pacing thread in real time.
  void advanceTo(Nanos now);
  // Real time: a thread of the acquisition's own advances it to the clock's time
  // (minus `origin`) about every millisecond until it is complete or stopped.
  void pace(const SimClock& clock, Nanos origin);
  // Ends the pacing thread; when this returns, nothing writes the buffer any more.
  void stop();

  int32_t filled() const { return filled_.load(std::memory_order_acquire); }
  Nanos samplePeriod() const { return plan_.samplePeriod; }
  bool complete() const { return filled() == count_; }

 private:
  std::optional<Nanos> findStart(Nanos now);
  std::optional<Nanos> findAnalogStartOnChannel(Nanos now);
  std::optional<Nanos> findAnalogStartOnPfi0() const;
  int64_t due(Nanos now) const;
  void fill(int64_t from, int64_t to);
  // Fills [from, to) chunk by chunk, counting each chunk as filled when `count` is set.
  void fillChunks(int64_t from, int64_t to, bool count);

  const BoardSignals& signals_;
  AcquisitionPlan plan_;
  std::vector<Quantiser> quantisers_;
  int32_t count_;
  std::optional<Nanos> start_;
  Nanos searched_;                  // the next instant the trigger search looks at
  std::optional<double> previous_;  // the trigger source at the instant before it
  std::atomic<int32_t> filled_{0};

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace kx::sim
