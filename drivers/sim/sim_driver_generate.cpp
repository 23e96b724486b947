#include <algorithm>

#include "board/status_codes.h"
#include "board/timebases.h"
#include "sim/fault_check.h"
#include "sim/sim_driver.h"

namespace kx::sim {

namespace {

constexpr int16_t kGroup = 1;
constexpr int16_t kGroupEnd = 0;
constexpr int16_t kGroupStart = 1;

// Points put out by a generation by `now`, at most `total` when that is not negative.
int64_t PointsDone(const Playback& p, Nanos startedAt, Nanos now) {
  if (now <= startedAt) return 0;
  // Rounds up, since point 0 goes out at the start itself. With a period of 10, 25 elapsed gives
  // 34 / 10 = 3 points (at 0, 10 and 20); at exactly 20 it gives 2, so a point due right now is
  // not counted yet.
  const int64_t due = (now - startedAt + p.period - 1) / p.period;
  return p.total >= 0 ? std::min(due, p.total) : due;
}

}  // namespace

int16_t SimDriver::WFM_Load(int16_t device, int16_t channelCount, std::span<const int16_t> channels,
                            std::span<const int16_t> raw, int32_t count, int32_t iterations,
                            int16_t mode) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return board::status::kNoBoard;
  if (channelCount < 1 || static_cast<size_t>(channelCount) > channels.size())
    return board::status::kBadCount;
  if (count < 1 || static_cast<size_t>(count) > raw.size() || count % channelCount != 0 ||
      iterations < 0)
    return board::status::kBadCount;
  if (mode != 0) return board::status::kBadMode;
  const auto k = static_cast<size_t>(channelCount);
  for (size_t c = 0; c < k; ++c)
    if (!b->hasOutput(channels[c])) return board::status::kBadChannel;
  if (b->loaded.startedAt) return board::status::kRunning;
  // The buffer is copied, as volts per channel: a board keeps its own copy.
  Generation g;
  g.channels.assign(channels.begin(), channels.begin() + channelCount);
  g.iterations = iterations;
  const Quantiser q = b->outputQuantiser();
  const size_t points = static_cast<size_t>(count) / k;
  for (size_t c = 0; c < k; ++c) {
    auto p = std::make_shared<Playback>();
    p->volts.resize(points);
    for (size_t j = 0; j < points; ++j) p->volts[j] = q.volts(raw[j * k + c]);
    g.playbacks.push_back(std::move(p));
  }
  b->loaded = std::move(g);
  return 0;
}

int16_t SimDriver::WFM_ClockRate(int16_t device, int16_t group, int16_t clock, int16_t timebase,
                                 int32_t updateInterval, int16_t mode) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return board::status::kNoBoard;
  if (group != kGroup) return board::status::kBadGroup;
  if (clock != 0 || mode != 0) return board::status::kBadMode;
  const auto period = board::ClockPeriod(timebase, updateInterval);
  if (!period) return board::status::kBadTimebase;
  if (b->loaded.startedAt) return board::status::kRunning;
  b->updatePeriod = *period;
  return 0;
}

int16_t SimDriver::WFM_Group_Control(int16_t device, int16_t group, int16_t operation) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return board::status::kNoBoard;
  if (group != kGroup || (operation != kGroupStart && operation != kGroupEnd))
    return board::status::kBadGroup;
  Generation& g = b->loaded;
  const Nanos at = now();
  if (operation == kGroupEnd) {
    // The outputs keep what they put out last; the loaded buffer is gone.
    if (g.startedAt)
      for (int16_t c : g.channels) b->outputs.hold(c, at);
    g = Generation{};
    return 0;
  }
  if (g.channels.empty()) return board::status::kNoWaveform;
  if (!b->updatePeriod) return board::status::kNoClock;
  if (g.startedAt) return board::status::kRunning;
  for (size_t c = 0; c < g.channels.size(); ++c) {
    auto p = std::make_shared<Playback>(*g.playbacks[c]);
    p->period = *b->updatePeriod;
    p->total = g.iterations == 0 ? -1 : static_cast<int64_t>(p->volts.size()) * g.iterations;
    g.playbacks[c] = p;
    b->outputs.play(g.channels[c], at, std::move(p));
  }
  g.startedAt = at;
  return 0;
}

int16_t SimDriver::WFM_Check(int16_t device, int16_t channel, int16_t& stopped, int32_t& iterations,
                             int32_t& points) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return board::status::kNoBoard;
  const Generation& g = b->loaded;
  if (!g.startedAt) return board::status::kNotStarted;
  const auto it = std::find(g.channels.begin(), g.channels.end(), channel);
  if (it == g.channels.end()) return board::status::kBadChannel;
  const Playback& p = *g.playbacks[static_cast<size_t>(it - g.channels.begin())];
  advance(config_.samplesPerCheck, p.period);
  const int64_t done = PointsDone(p, *g.startedAt, now());
  const auto size = static_cast<int64_t>(p.volts.size());
  points = static_cast<int32_t>(std::min<int64_t>(done, INT32_MAX));
  iterations = static_cast<int32_t>(std::min<int64_t>(done / size, INT32_MAX));
  stopped = p.total >= 0 && done >= p.total ? 1 : 0;
  return 0;
}

}  // namespace kx::sim
