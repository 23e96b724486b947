#include "sim/acquisition.h"

#include <algorithm>
#include <chrono>

namespace kx::sim {

namespace {

// The samples filled in one go: small enough to stay in the cache while each channel
// of the scan writes its share.
constexpr int64_t kChunk = 8192;

// The most instants one trigger search looks at: a few milliseconds of work, so that a
// check returns soon (the trigger not yet found) however far the board's time has run.
constexpr int64_t kSearchSlice = int64_t{1} << 18;

// How often the pacing thread catches up with the clock.
constexpr std::chrono::milliseconds kPacing{1};

}  // namespace

Acquisition::Acquisition(const BoardSignals& signals, int16_t bits, AcquisitionPlan plan)
    : signals_(signals),
      plan_(std::move(plan)),
      count_(plan_.ring ? std::numeric_limits<int64_t>::max()
                        : static_cast<int64_t>(plan_.raw.size())),
      searched_(plan_.startedAt) {
  for (int16_t gain : plan_.gains) quantisers_.emplace_back(bits, gain);
}

Acquisition::~Acquisition() { stop(); }

void Acquisition::pace(const SimClock& clock, Nanos origin) {
  thread_ = std::thread([this, &clock, origin] {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      lock.unlock();
      advanceTo(clock.now() - origin);
      lock.lock();
      if (complete() || (ring() && ring()->overrun())) break;
      wake_.wait_for(lock, kPacing, [this] { return stopping_; });
    }
  });
}

void Acquisition::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Acquisition::advanceTo(Nanos now) {
  if (!start_) {
    start_ = findStart(now);
    if (!start_) return;
    begun_.store(*start_, std::memory_order_release);
  }
  int64_t to = due(*start_, now);
  if (ring()) to = ring()->admit(to);
  const int64_t from = filled();
  if (to > from) fill(from, to);
}

int64_t Acquisition::dueAt(Nanos now) const {
  const Nanos start = begun_.load(std::memory_order_acquire);
  return start == kNotBegun ? 0 : due(start, now);
}

Nanos Acquisition::instantOf(int64_t e) const {
  const int64_t k = static_cast<int64_t>(plan_.channels.size());
  return *start_ + (e / k) * plan_.scanPeriod + (e % k) * plan_.samplePeriod;
}

std::optional<Nanos> Acquisition::findStart(Nanos now) {
  const TriggerPlan& t = plan_.trigger;
  std::optional<Nanos> start;
  switch (t.kind) {
    case TriggerPlan::Kind::Immediate:
      return plan_.startedAt;
    case TriggerPlan::Kind::Digital:
      start = signals_.pfi0Edge(plan_.startedAt, t.falling);
      break;
    case TriggerPlan::Kind::Analog:
      start = t.onPfi0 ? findAnalogStartOnPfi0() : findAnalogStartOnChannel(now);
      break;
  }
  // A trigger that comes later than `now` has not come yet.
  if (start && *start >= now) return std::nullopt;
  return start;
}

// PFI0 changes only at its edges, between 0 V and its level: the trigger fires at the
// first edge that crosses the level in the armed direction, or never.
std::optional<Nanos> Acquisition::findAnalogStartOnPfi0() const {
  const TriggerPlan& t = plan_.trigger;
  const auto rising = signals_.pfi0Edge(plan_.startedAt, false);
  if (!rising) return std::nullopt;
  const double low = 0.0;
  const double top = signals_.pfi0Volts(*rising);
  const double before = t.falling ? top : low;
  const double after = t.falling ? low : top;
  const bool crosses =
      t.falling ? (before > t.level && after <= t.level) : (before < t.level && after >= t.level);
  if (!crosses) return std::nullopt;
  return signals_.pfi0Edge(plan_.startedAt, t.falling);
}

// The first channel is compared at the instants of the conversion clock: the start is
// the first instant at which it has crossed the level in the armed direction. One call
// looks at kSearchSlice instants at most; the next goes on where it stopped.
std::optional<Nanos> Acquisition::findAnalogStartOnChannel(Nanos now) {
  const TriggerPlan& t = plan_.trigger;
  const int16_t channel = plan_.channels.front();
  for (int64_t n = 0; searched_ < now && n < kSearchSlice; ++n, searched_ += plan_.samplePeriod) {
    const double value = signals_.input(channel, searched_);
    const bool crossed = previous_ && (t.falling ? (*previous_ > t.level && value <= t.level)
                                                 : (*previous_ < t.level && value >= t.level));
    previous_ = value;
    if (crossed) return searched_;
  }
  return std::nullopt;
}

int64_t Acquisition::due(Nanos start, Nanos now) const {
  if (now <= start) return 0;
  const Nanos elapsed = now - start;
  const int64_t k = static_cast<int64_t>(plan_.channels.size());
  const int64_t last = (elapsed - 1) / plan_.scanPeriod;  // the latest scan begun
  const Nanos into = elapsed - last * plan_.scanPeriod;
  const int64_t inLast = std::min<int64_t>(k, (into + plan_.samplePeriod - 1) / plan_.samplePeriod);
  return std::min<int64_t>(count_, last * k + inLast);
}

// A ring's samples wrap round the buffer: each lap of it is filled on its own.
void Acquisition::fill(int64_t from, int64_t to) {
  const auto length = static_cast<int64_t>(plan_.raw.size());
  while (from < to) {
    const int64_t base = from - from % length;
    const int64_t end = std::min(to, base + length);
    fillLap(from, end, base);
    from = end;
  }
}

// Samples `from` to `to` of the lap that begins with sample `base`.
void Acquisition::fillLap(int64_t from, int64_t to, int64_t base) {
  const int64_t k = static_cast<int64_t>(plan_.channels.size());
  for (int64_t begin = from; begin < to; begin += kChunk) {
    const int64_t end = std::min(to, begin + kChunk);
    for (int64_t c = 0; c < k; ++c) {
      const int64_t first = begin > c ? (begin - c + k - 1) / k : 0;
      const int64_t past = end > c ? (end - c + k - 1) / k : 0;
      if (past <= first) continue;
      const Nanos at = *start_ + first * plan_.scanPeriod + c * plan_.samplePeriod;
      signals_.fill(plan_.channels[static_cast<size_t>(c)], at, plan_.scanPeriod,
                    static_cast<size_t>(past - first), plan_.raw.data() + (first * k + c - base),
                    static_cast<size_t>(k), quantisers_[static_cast<size_t>(c)]);
    }
    filled_.store(end, std::memory_order_release);
  }
}

}  // namespace kx::sim
