#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "sim/sim_clock.h"

namespace kx::sim {

// The points one output channel plays: point j at start + j x period, for `total`
// points (the buffer repeated; endless when total is negative), then the last point
// played is held.
struct Playback {
  std::vector<double> volts;
  Nanos period = 0;
  int64_t total = -1;
};

// What each analog output of a board has put out over time, so that a looped-back
// input reads the level of the instant it samples, even one a little in the past. The
// caller's thread changes it; an acquisition's thread reads it.
class OutputTimeline {
 public:
  explicit OutputTimeline(int32_t channels);

  // From `at` on, the channel holds `volts`.
  void setLevel(int16_t channel, Nanos at, double volts);
  // From `at` on, the channel plays `playback`.
  void play(int16_t channel, Nanos at, std::shared_ptr<const Playback> playback);
  // From `at` on, the channel holds what it put out at `at`.
  void hold(int16_t channel, Nanos at);

  // The channel's output at `at`; 0 V for a channel the board does not have.
  double value(int16_t channel, Nanos at) const;

  // One change of an output: from `start` on it holds `level` or plays `playback`.
  struct Segment {
    Nanos start;
    double level;
    std::shared_ptr<const Playback> playback;
  };
  using History = std::vector<Segment>;
  // A copy of what the channel has put out, for reading many instants without the lock.
  History history(int16_t channel) const;
  // The output at `at` of a history.
  static double ValueAt(const History& history, Nanos at);
  // The level held from `from` to `until` when the history holds one level all that
  // time, else nothing.
  static std::optional<double> LevelThroughout(const History& history, Nanos from, Nanos until);

 private:
  void push(int16_t channel, Segment segment);

  mutable std::mutex mutex_;
  std::vector<std::deque<Segment>> channels_;
};

}  // namespace kx::sim
