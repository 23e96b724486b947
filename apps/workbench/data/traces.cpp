#include "data/traces.h"

#include <limits>

#include "automation/convert.h"
#include "devices/records.h"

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

std::vector<Trace> WaveformTraces(const Collection& channels) {
  std::vector<Trace> traces;
  for (int32_t i = 1; i <= channels.Count(); ++i) {
    const ObjectRef* item = channels.At(i).get<ObjectRef>();
    const auto* record = item ? dynamic_cast<const KestrixDAQChannel*>(item->get()) : nullptr;
    if (!record) continue;
    std::optional<std::vector<double>> samples = Samples(record->Data);
    if (!samples) continue;
    const std::optional<std::string>& key = channels.KeyAt(i);
    traces.push_back({key ? *key : std::to_string(i),
                      TryR8(record->DeltaT, Locale::C()).value_or(0.0), std::move(*samples)});
  }
  return traces;
}

}  // namespace kx::wb
