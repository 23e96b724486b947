#include "workbench/data/traces.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "automation/convert.h"
#include "devices/records.h"
#include "engine/sample_time.h"

namespace kx::wb {

namespace {

// A range wider than any board's channels orders nothing more.
constexpr int64_t kMostRange = 65536;

// A waveform's samples, shared with the record where it holds an array of doubles; an
// element of a host's array that is no number is a gap (NaN).
std::optional<SharedSamples> Samples(const Variant& data) {
  if (const DoubleArray* doubles = data.get<DoubleArray>())
    return SharedSamples(doubles->items.owner(), doubles->items.view());
  const VariantArray* items = data.get<VariantArray>();
  if (!items) return std::nullopt;
  std::vector<double> out;
  out.reserve(items->items.size());
  for (const Variant& v : items->items) {
    out.push_back(TryR8(v, Locale::C()).value_or(std::numeric_limits<double>::quiet_NaN()));
  }
  return SharedSamples(std::move(out));
}

const KestrixDAQChannel* RecordAt(const Collection& channels, int32_t i) {
  const ObjectRef* item = channels.At(i).get<ObjectRef>();
  return item ? dynamic_cast<const KestrixDAQChannel*>(item->get()) : nullptr;
}

std::string KeyAt(const Collection& channels, int32_t i) {
  const std::optional<std::string>& key = channels.KeyAt(i);
  return key ? *key : std::to_string(i);
}

double Gain(const KestrixDAQChannel& record) {
  return TryR8(record.AIGain, Locale::C()).value_or(1.0);
}

int32_t Number(const KestrixDAQChannel& record) {
  return TryI4(record.Number, Locale::C()).value_or(-1);
}

std::optional<int32_t> WholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int32_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// Each channel number's first place in the string; items that are no numbers are passed
// over, as the parser passes them over.
std::map<int32_t, size_t> PlacesIn(std::string_view s) {
  std::map<int32_t, size_t> places;
  size_t next = 0;
  auto name = [&](int32_t n) { places.emplace(n, next++); };
  for (size_t from = 0; from <= s.size();) {
    const size_t comma = std::min(s.find(',', from), s.size());
    const std::string_view item = s.substr(from, comma - from);
    const size_t colon = item.find(':');
    if (colon == std::string_view::npos) {
      if (const auto n = WholeNumber(item)) name(*n);
    } else if (const auto a = WholeNumber(item.substr(0, colon)),
               b = WholeNumber(item.substr(colon + 1));
               a && b && std::abs(int64_t(*b) - *a) <= kMostRange) {
      for (int32_t k = *a;; k += *b >= *a ? 1 : -1) {
        name(k);
        if (k == *b) break;
      }
    }
    from = comma + 1;
  }
  return places;
}

}  // namespace

SharedSamples::SharedSamples(std::vector<double> own) {
  auto held = std::make_shared<const std::vector<double>>(std::move(own));
  view_ = std::span<const double>(held->data(), held->size());
  owner_ = std::shared_ptr<const double>(held, held->data());
}

TimeBase ScanTimes(size_t j, size_t channels, double deltaT) {
  if (!(deltaT > 0)) return {};
  return {SampleTime(0, j, channels, deltaT), SampleTime(1, 0, channels, deltaT)};
}

TimeBase UpdateTimes(double rate) {
  if (!(rate > 0) || !std::isfinite(rate)) return {};
  return {0, 1.0 / rate};
}

double Trace::time(size_t k) const {
  return timed() ? times.origin + static_cast<double>(k) * times.step : static_cast<double>(k);
}

double Trace::step() const { return timed() ? times.step : 1.0; }

size_t Trace::nearest(double t) const {
  const double k = std::round((t - time(0)) / step());
  // Clamping comes before the cast, because converting a negative or too large double to size_t is
  // undefined.
  return static_cast<size_t>(std::clamp(k, 0.0, static_cast<double>(samples.size() - 1)));
}

std::vector<Trace> ChannelTraces(const Collection& channels) {
  std::vector<Trace> traces;
  const auto count = static_cast<size_t>(channels.Count());
  for (int32_t i = 1; i <= channels.Count(); ++i) {
    const KestrixDAQChannel* record = RecordAt(channels, i);
    if (!record) continue;
    std::optional<SharedSamples> samples = Samples(record->Data);
    const bool scalar = !samples;
    if (scalar) {
      const std::optional<double> v = TryR8(record->Data, Locale::C());
      if (!v) continue;
      samples = SharedSamples(std::vector<double>{*v});
    }
    const double deltaT = TryR8(record->DeltaT, Locale::C()).value_or(0.0);
    traces.push_back({KeyAt(channels, i),
                      scalar ? TimeBase{} : ScanTimes(size_t(i - 1), count, deltaT),
                      std::move(*samples), Gain(*record), scalar, Number(*record)});
  }
  return traces;
}

std::vector<Trace> WaveToSend(const Collection& channels, double rate) {
  const KestrixDAQChannel* first = channels.Count() > 0 ? RecordAt(channels, 1) : nullptr;
  if (!first) return {};
  std::optional<SharedSamples> samples = Samples(first->Data);
  if (!samples) return {};
  return {Trace{KeyAt(channels, 1), UpdateTimes(rate), std::move(*samples), Gain(*first), false,
                Number(*first)}};
}

void OrderByChannelString(std::vector<Trace>& traces, std::string_view channelString) {
  const std::map<int32_t, size_t> places = PlacesIn(channelString);
  auto place = [&](const Trace& t) {
    const auto it = places.find(t.number);
    return it == places.end() ? places.size() : it->second;
  };
  std::stable_sort(traces.begin(), traces.end(),
                   [&](const Trace& a, const Trace& b) { return place(a) < place(b); });
}

}  // namespace kx::wb
