#include "cli/cli_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kx::cli {

namespace {

constexpr std::chrono::milliseconds kRedraw{100};
constexpr size_t kBarWidth = 30;

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}

}  // namespace

Progress::Progress(std::ostream& out, bool shown, std::function<ProgressState(double)> state)
    : out_(out), shown_(shown), state_(std::move(state)) {}

// Erased to the end of the line, so that the terminal's echo of a Ctrl-C goes with it.
Progress::~Progress() {
  if (width_ == 0) return;
  out_ << "\r\x1b[K" << std::flush;
}

std::string Progress::Line(double elapsed, const ProgressState& state) {
  std::string line;
  if (!state.waiting.empty())
    return line.append(state.waiting).append("  ").append(Seconds(elapsed));
  // NaN passes through clamp, and converting it to an integer would be undefined, so anything not
  // finite counts as 0. Both conversions cut off: 0.999 shows 29 of 30 marks and 99%.
  const double part = std::isfinite(state.done) ? std::clamp(state.done, 0.0, 1.0) : 0.0;
  const size_t filled = static_cast<size_t>(part * kBarWidth);
  line.append("[").append(filled, '#').append(kBarWidth - filled, '.').append("] ");
  line.append(std::to_string(static_cast<int>(part * 100))).append("%  ").append(Seconds(elapsed));
  if (!state.detail.empty()) line.append("  ").append(state.detail);
  return line;
}

void Progress::update() {
  if (!shown_) return;
  const Clock::time_point now = Clock::now();
  if (now - drawn_ < kRedraw) return;
  drawn_ = now;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  const std::string line = Line(elapsed, state_(elapsed));
  // Blanks cover the rest of a longer earlier line: after 50 characters, a line of 42 gets 8.
  const size_t padding = width_ > line.size() ? width_ - line.size() : 0;
  out_ << '\r' << line << std::string(padding, ' ') << std::flush;
  width_ = std::max(width_, line.size());
}

}  // namespace kx::cli
