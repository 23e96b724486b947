/*
 * Keeps, for each output, a queue of segments in rising order of start, each a fixed level or a
 * playback that lasts until the next begins. Writers go through push under the mutex; readers copy
 * the queue with history and evaluate the copy without the lock, so a long fill does not hold up
 * writers.
 */
#include "sim/output_timeline.h"

#include <algorithm>

namespace kx::sim {

namespace {

// How many changes of one output are remembered: enough for the instants that a
// running acquisition may still sample.
constexpr size_t kRemembered = 64;

// The points cycle through volts; with a total of 0 or more, the last point then holds. With 2
// volts, a period of 100 and a total of 5, 730 ns is point 7, cut to 4, which reads volts[0].
double PlaybackValue(const Playback& p, Nanos since) {
  if (p.volts.empty() || p.period <= 0) return 0.0;
  int64_t point = since / p.period;
  if (p.total >= 0 && point >= p.total) point = std::max<int64_t>(p.total - 1, 0);
  return p.volts[static_cast<size_t>(point) % p.volts.size()];
}

}  // namespace

OutputTimeline::OutputTimeline(int32_t channels)
    : channels_(static_cast<size_t>(std::max(channels, 0)),
                std::deque<Segment>{Segment{INT64_MIN, 0.0, nullptr}}) {}

// A segment replaces those that start at or after it, which keeps the starts strictly rising for
// the backward searches.
void OutputTimeline::push(int16_t channel, Segment segment) {
  if (channel < 0 || static_cast<size_t>(channel) >= channels_.size()) return;
  auto& segments = channels_[static_cast<size_t>(channel)];
  while (!segments.empty() && segments.back().start >= segment.start) segments.pop_back();
  segments.push_back(std::move(segment));
  while (segments.size() > kRemembered) segments.pop_front();
}

void OutputTimeline::setLevel(int16_t channel, Nanos at, double volts) {
  std::lock_guard lock(mutex_);
  push(channel, Segment{at, volts, nullptr});
}

void OutputTimeline::play(int16_t channel, Nanos at, std::shared_ptr<const Playback> playback) {
  std::lock_guard lock(mutex_);
  push(channel, Segment{at, 0.0, std::move(playback)});
}

void OutputTimeline::hold(int16_t channel, Nanos at) {
  // Read before locking, because history takes the same non-recursive mutex.
  const double volts = ValueAt(history(channel), at);
  std::lock_guard lock(mutex_);
  push(channel, Segment{at, volts, nullptr});
}

double OutputTimeline::value(int16_t channel, Nanos at) const {
  return ValueAt(history(channel), at);
}

OutputTimeline::History OutputTimeline::history(int16_t channel) const {
  std::lock_guard lock(mutex_);
  if (channel < 0 || static_cast<size_t>(channel) >= channels_.size()) return {};
  const auto& segments = channels_[static_cast<size_t>(channel)];
  return History(segments.begin(), segments.end());
}

double OutputTimeline::ValueAt(const History& history, Nanos at) {
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    if (it->start > at) continue;
    return it->playback ? PlaybackValue(*it->playback, at - it->start) : it->level;
  }
  return 0.0;
}

// A change after from, up to and including until, gives nothing, and the caller then evaluates
// each sample.
std::optional<double> OutputTimeline::LevelThroughout(const History& history, Nanos from,
                                                      Nanos until) {
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    if (it->start > until) continue;
    if (it->start > from || it->playback) return std::nullopt;
    return it->level;
  }
  return 0.0;
}

}  // namespace kx::sim
