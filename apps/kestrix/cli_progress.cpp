/*
 * Draws a one-line progress display that overwrites itself with carriage returns. The constructor
 * decides once whether anything is shown, update redraws at a limited rate through Line, and the
 * destructor blanks what was drawn. width_ links the last two.
 */
#include "kestrix/cli_progress.h"

#include <algorithm>
#include <cstdio>

namespace kx::host {

namespace {

constexpr std::chrono::milliseconds kRedraw{100};
constexpr int kBarWidth = 30;
constexpr std::string_view kWaiting = "Waiting for";

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}

}  // namespace

Progress::Progress(std::ostream& out, bool terminal, std::chrono::duration<double> expected,
                   StatusText status)
    : out_(out),
      shown_(terminal && expected >= kShortest),
      expected_(expected.count()),
      status_(std::move(status)) {}

Progress::~Progress() {
  // Zero means that nothing was ever drawn, so the stream stays untouched.
  if (width_ == 0) return;
  out_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
}

std::string Progress::Line(double elapsed, double expected, const std::string& status) {
  if (status.starts_with(kWaiting)) return status + "  " + Seconds(elapsed);
  const double part = expected > 0 ? std::clamp(elapsed / expected, 0.0, 1.0) : 1.0;
  // Rounds down: 1.5 s of 2 s is 0.75 * 30 = 22.5, so 22 marks and 8 dots.
  const int filled = static_cast<int>(part * kBarWidth);
  return "[" + std::string(static_cast<size_t>(filled), '#') +
         std::string(static_cast<size_t>(kBarWidth - filled), '.') + "] " + Seconds(elapsed) +
         " / " + Seconds(expected);
}

void Progress::update() {
  if (!shown_) return;
  const Clock::time_point now = Clock::now();
  if (now - drawn_ < kRedraw) return;
  drawn_ = now;
  const std::string line =
      Line(std::chrono::duration<double>(now - start_).count(), expected_, status_());
  // Spaces cover the tail of a longer line drawn before. Since width_ keeps the greatest width so
  // far, they also reach everything the destructor has to blank.
  const size_t padding = width_ > line.size() ? width_ - line.size() : 0;
  out_ << '\r' << line << std::string(padding, ' ') << std::flush;
  width_ = std::max(width_, line.size());
}

}  // namespace kx::host
