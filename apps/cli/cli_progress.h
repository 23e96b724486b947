#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

namespace kx::cli {

// What a progress line shows.
struct ProgressState {
  std::string waiting;  // the status line's text while the operation waits; else empty
  double done = 0.0;    // the part done, 0 to 1
  std::string detail;   // shown after the time ("iteration 2 of 5"); may be empty
};

// A progress line on a terminal for a waveform operation: a bar with the part done and
// the time so far, or, while the operation waits for a trigger, the status line's text
// with the time waited. Redrawn at most ten times a second from what `state` says; the
// line is cleared when the display ends.
class Progress {
 public:
  using Clock = std::chrono::steady_clock;

  // Operations expected to end sooner show no progress.
  static constexpr std::chrono::milliseconds kShortest{500};

  // `shown` false makes every update do nothing (no terminal, a short operation).
  Progress(std::ostream& out, bool shown, std::function<ProgressState(double elapsed)> state);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Called while the operation yields.
  void update();

  // The line for a state, without the carriage return.
  static std::string Line(double elapsed, const ProgressState& state);

 private:
  std::ostream& out_;
  bool shown_;
  std::function<ProgressState(double)> state_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point drawn_{};
  size_t width_ = 0;  // of the line last drawn
};

}  // namespace kx::cli
