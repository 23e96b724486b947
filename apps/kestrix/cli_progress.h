#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

namespace kx::host {

// A progress line on a terminal for a waveform operation: elapsed time against the time
// the operation is expected to take, or, while the status line says the control waits
// for a trigger, that text with the time waited so far. Operations expected to end
// within half a second show nothing, and nor does anything when the stream is no
// terminal. Redrawn at most ten times a second; the line is cleared when it ends.
class Progress {
 public:
  using Clock = std::chrono::steady_clock;
  using StatusText = std::function<std::string()>;

  static constexpr std::chrono::milliseconds kShortest{500};

  Progress(std::ostream& out, bool terminal, std::chrono::duration<double> expected,
           StatusText status);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Called while the operation yields.
  void update();

  // The line for the given state, without the carriage return: exposed for tests.
  static std::string Line(double elapsed, double expected, const std::string& status);

 private:
  std::ostream& out_;
  bool shown_;
  double expected_;
  StatusText status_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point drawn_{};
  size_t width_ = 0;  // of the line last drawn
};

}  // namespace kx::host
