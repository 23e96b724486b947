#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "sim/board_signals.h"
#include "sim/quantiser.h"
#include "sim/ring.h"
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
  // A double-buffered acquisition's two halves, which `raw` holds; none for a block.
  std::shared_ptr<Ring> ring;
};

// One acquisition of a board: waits for its trigger, then writes sample e of the raw
// buffer (scan e / k, channel e % k of k) with the input at the instant
// start + (e / k) x scanPeriod + (e % k) x samplePeriod, for every instant before the
// board time it is advanced to. Sample instants come from the board's clock, never from
// when the filling ran. A double-buffered acquisition does not end: sample e goes to
// element e modulo the buffer's length, as far as its ring admits.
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

  int64_t filled() const { return filled_.load(std::memory_order_acquire); }
  Nanos samplePeriod() const { return plan_.samplePeriod; }
  bool complete() const { return filled() == count_; }
  Ring* ring() const { return plan_.ring.get(); }
  // The caller's buffer, which the board writes.
  std::span<const int16_t> raw() const { return plan_.raw; }
  // Whether the trigger has come and sampling begun; safe from any thread.
  bool begun() const { return begun_.load(std::memory_order_acquire) != kNotBegun; }
  // The samples due by the clock at `now`, from the start the sampling thread found (0
  // before it); safe from any thread.
  int64_t dueAt(Nanos now) const;
  // The instant of sample `e`; only once begun.
  Nanos instantOf(int64_t e) const;

 private:
  std::optional<Nanos> findStart(Nanos now);
  std::optional<Nanos> findAnalogStartOnChannel(Nanos now);
  std::optional<Nanos> findAnalogStartOnPfi0() const;
  int64_t due(Nanos start, Nanos now) const;
  void fill(int64_t from, int64_t to);
  void fillLap(int64_t from, int64_t to, int64_t base);

  static constexpr Nanos kNotBegun = std::numeric_limits<Nanos>::min();

  const BoardSignals& signals_;
  AcquisitionPlan plan_;
  std::vector<Quantiser> quantisers_;
  int64_t count_;  // the samples it takes in all; no end for a ring
  std::optional<Nanos> start_;
  std::atomic<Nanos> begun_{kNotBegun};  // start_, published to the reader
  Nanos searched_;                       // the next instant the trigger search looks at
  std::optional<double> previous_;       // the trigger source at the instant before it
  std::atomic<int64_t> filled_{0};

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace kx::sim
