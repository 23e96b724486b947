/*
 * Turns the records of a channel collection into traces and relates sample numbers to times. Array
 * data becomes a waveform and a lone number a scalar trace; other items are skipped.
 */
#include "data/traces.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "automation/convert.h"
#include "devices/records.h"
#include "engine/sample_time.h"

namespace kx::wb {

namespace {

// A waveform's samples; an element of a host's array that is no number is a gap (NaN).
std::optional<std::vector<double>> Samples(const Variant& data) {
  if (const DoubleArray* doubles = data.get<DoubleArray>()) return doubles->items.toVector();
  const VariantArray* items = data.get<VariantArray>();
  if (!items) return std::nullopt;
  std::vector<double> out;
  out.reserve(items->items.size());
  for (const Variant& v : items->items) {
    out.push_back(TryR8(v, Locale::C()).value_or(std::numeric_limits<double>::quiet_NaN()));
  }
  return out;
}

}  // namespace

double Trace::time(size_t k) const {
  return deltaT > 0 ? SampleTime(k, index, channels, deltaT) : static_cast<double>(k);
}

// Four records converted 0.001 s apart give a step of 0.004 s.
double Trace::step() const { return deltaT > 0 ? time(1) - time(0) : 1.0; }

size_t Trace::nearest(double t) const {
  const double k = std::round((t - time(0)) / step());
  // Clamping comes before the cast, because converting a negative or too large double to size_t is
  // undefined.
  return static_cast<size_t>(std::clamp(k, 0.0, static_cast<double>(samples.size() - 1)));
}

std::vector<Trace> ChannelTraces(const Collection& channels) {
  std::vector<Trace> traces;
  for (int32_t i = 1; i <= channels.Count(); ++i) {
    const ObjectRef* item = channels.At(i).get<ObjectRef>();
    const auto* record = item ? dynamic_cast<const KestrixDAQChannel*>(item->get()) : nullptr;
    // A skipped item still counts in the scan: the records after it keep their index, and channels
    // stays the collection's full count.
    if (!record) continue;
    std::optional<std::vector<double>> samples = Samples(record->Data);
    const bool scalar = !samples;
    if (scalar) {
      const std::optional<double> v = TryR8(record->Data, Locale::C());
      // Data that is neither an array nor a number gives no trace.
      if (!v) continue;
      samples = std::vector<double>{*v};
    }
    const std::optional<std::string>& key = channels.KeyAt(i);
    // The collection counts from 1 and the trace's index from 0. A record without a key is named
    // by its position, such as "3".
    traces.push_back({key ? *key : std::to_string(i),
                      TryR8(record->DeltaT, Locale::C()).value_or(0.0), std::move(*samples),
                      static_cast<size_t>(channels.Count()), static_cast<size_t>(i - 1),
                      TryR8(record->AIGain, Locale::C()).value_or(1.0), scalar});
  }
  return traces;
}

std::vector<Trace> WaveformTraces(const Collection& channels) {
  std::vector<Trace> traces = ChannelTraces(channels);
  // Filtering last leaves the remaining traces' places in the scan unchanged.
  std::erase_if(traces, [](const Trace& t) { return t.scalar; });
  return traces;
}

}  // namespace kx::wb
