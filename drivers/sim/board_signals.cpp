#include "sim/board_signals.h"

#include <array>
#include <cmath>
#include <random>

#include "sim/sine_fill.h"

namespace kx::sim {

namespace {

// Standard normal values, picked by a hash of the instant and the channel: noise that
// is the same whenever and on whichever thread it is sampled.
constexpr size_t kNoiseValues = 1 << 16;

const std::array<double, kNoiseValues>& NoiseTable() {
  static const auto table = [] {
    std::array<double, kNoiseValues> t{};
    std::mt19937_64 engine(20240517);
    std::normal_distribution<double> normal;
    for (double& v : t) v = normal(engine);
    return t;
  }();
  return table;
}

uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

double Noise(int16_t channel, Nanos at) {
  const uint64_t h = Mix(static_cast<uint64_t>(at) ^ (static_cast<uint64_t>(channel) << 56));
  return NoiseTable()[h >> 48];
}

// One period of each shape, from the fraction of the period that has passed: all start
// at 0 (the square at its high half) and rise first.
double Shape(SignalKind kind, double cycles) {
  const double f = FractionOf(cycles);
  switch (kind) {
    case SignalKind::Sine:
      return SineOfFraction(f);
    case SignalKind::Square:
      return f < 0.5 ? 1.0 : -1.0;
    case SignalKind::Triangle:
      return f < 0.25 ? 4.0 * f : (f < 0.75 ? 2.0 - 4.0 * f : 4.0 * f - 4.0);
    default:
      return 0.0;
  }
}

}  // namespace

BoardSignals::BoardSignals(const BoardConfig& config, int32_t inputChannels,
                           const OutputTimeline& outputs)
    : inputs_(static_cast<size_t>(std::max(inputChannels, 0))),
      pfi0_(config.pfi0),
      outputs_(outputs) {
  for (const InputConfig& in : config.inputs) {
    if (in.channel >= 0 && static_cast<size_t>(in.channel) < inputs_.size())
      inputs_[static_cast<size_t>(in.channel)] = in.signal;
  }
}

const SignalConfig& BoardSignals::signal(int16_t channel) const {
  static const SignalConfig none;
  if (channel < 0 || static_cast<size_t>(channel) >= inputs_.size()) return none;
  return inputs_[static_cast<size_t>(channel)];
}

double BoardSignals::input(int16_t channel, Nanos at) const {
  const SignalConfig& s = signal(channel);
  switch (s.kind) {
    case SignalKind::Dc:
      return s.offset;
    case SignalKind::Noise:
      return s.offset + s.amplitude * Noise(channel, at);
    case SignalKind::Loopback:
      return outputs_.value(s.output, at);
    default:
      return s.offset + s.amplitude * Shape(s.kind, s.frequency * Seconds(at) + s.phase / 360.0);
  }
}

namespace {

// Writes value(i) for i = 0 to n - 1 to out[i x stride], quantised.
template <class Value>
void Write(int16_t* out, size_t n, size_t stride, const Quantiser& q, Value value) {
  for (size_t i = 0; i < n; ++i) out[i * stride] = q.code(value(i));
}

void WriteConstant(int16_t* out, size_t n, size_t stride, int16_t code) {
  for (size_t i = 0; i < n; ++i) out[i * stride] = code;
}

// The periodic shapes, one loop each so that the shape is not chosen per sample. Each
// sample's phase comes from its own instant, as input() computes it, and not by adding
// steps to the first one: the sum would round differently for every first instant, and a
// sample at an edge would read differently depending on where its fill began.
template <SignalKind Kind>
void WritePeriodic(const SignalConfig& s, Nanos first, Nanos step, int16_t* out, size_t n,
                   size_t stride, const Quantiser& q) {
  const double phase = s.phase / 360.0;
  Write(out, n, stride, q, [&](size_t i) {
    const Nanos at = first + static_cast<Nanos>(i) * step;
    return s.offset + s.amplitude * Shape(Kind, s.frequency * Seconds(at) + phase);
  });
}

}  // namespace

void BoardSignals::fill(int16_t channel, Nanos first, Nanos step, size_t n, int16_t* out,
                        size_t stride, const Quantiser& q) const {
  const SignalConfig& s = signal(channel);
  const auto at = [&](size_t i) { return first + static_cast<Nanos>(i) * step; };
  switch (s.kind) {
    case SignalKind::Dc:
      return WriteConstant(out, n, stride, q.code(s.offset));
    case SignalKind::Noise:
      return Write(out, n, stride, q,
                   [&](size_t i) { return s.offset + s.amplitude * Noise(channel, at(i)); });
    case SignalKind::Loopback: {
      const OutputTimeline::History history = outputs_.history(s.output);
      if (const auto level = OutputTimeline::LevelThroughout(history, first, at(n)))
        return WriteConstant(out, n, stride, q.code(*level));
      return Write(out, n, stride, q,
                   [&](size_t i) { return OutputTimeline::ValueAt(history, at(i)); });
    }
    default:
      break;
  }
  switch (s.kind) {
    case SignalKind::Sine:
      return WriteSine(s.offset, s.amplitude, s.frequency, s.phase / 360.0, first, step, out, n,
                       stride, q);
    case SignalKind::Square:
      return WritePeriodic<SignalKind::Square>(s, first, step, out, n, stride, q);
    default:
      return WritePeriodic<SignalKind::Triangle>(s, first, step, out, n, stride, q);
  }
}

bool BoardSignals::pfi0High(Nanos at) const {
  if (pfi0_.frequency <= 0.0) return false;
  const double cycles = pfi0_.frequency * Seconds(at);
  return FractionOf(cycles) < 0.5;
}

std::optional<Nanos> BoardSignals::pfi0Edge(Nanos from, bool falling) const {
  if (pfi0_.frequency <= 0.0) return std::nullopt;
  // Rising edges at whole periods, falling edges half a period later.
  const double shift = falling ? 0.5 : 0.0;
  const double n = std::ceil(pfi0_.frequency * Seconds(from) - shift);
  const Nanos edge = static_cast<Nanos>(std::ceil((n + shift) / pfi0_.frequency * 1e9));
  return std::max(edge, from);
}

}  // namespace kx::sim
