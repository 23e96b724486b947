/*
 * Turns the channel records of an acquisition into a view that the file writers can read. ViewOf
 * walks the collection once and ChannelOf converts each record; the first unsuitable record
 * raises, so no partial view is returned.
 */
#include "data/acquisition_view.h"

#include <algorithm>

#include "automation/convert.h"
#include "automation/error.h"
#include "devices/records.h"
#include "engine/sample_time.h"

namespace kx::data {

namespace {

ChannelView ChannelOf(const KestrixDAQChannel& record, const std::optional<std::string>& key) {
  const Locale& c = Locale::C();
  // A number or gain that does not convert falls back to 0 or 1, whereas missing samples are an
  // error.
  ChannelView channel{key.value_or(""),
                      "ch" + ToText(record.Number, c),
                      TryI2(record.Number, c).value_or(0),
                      TryI2(record.AIGain, c).value_or(1),
                      {}};
  const DoubleArray* samples = record.Data.get<DoubleArray>();
  if (samples == nullptr) Raise(err::TypeMismatch, channel.name + " holds no waveform");
  channel.volts = std::span<const double>(samples->items.data(), samples->items.size());
  return channel;
}

}  // namespace

size_t AcquisitionView::rows() const {
  size_t most = 0;
  for (const ChannelView& c : channels) most = std::max(most, c.volts.size());
  return most;
}

// A view without channels counts as rectangular, with 0 rows.
bool AcquisitionView::rectangular() const {
  const size_t n = rows();
  return std::all_of(channels.begin(), channels.end(),
                     [n](const ChannelView& c) { return c.volts.size() == n; });
}

double AcquisitionView::channelRate() const { return ChannelRate(channels.size(), deltaT); }

AcquisitionView ViewOf(const Collection& channels, RunInfo run) {
  AcquisitionView view;
  view.run = std::move(run);
  for (int32_t i = 1; i <= channels.Count(); ++i) {
    // This pointer is dropped after each pass, so the spans rely on the collection to keep the
    // records alive.
    const std::shared_ptr<KestrixDAQChannel> record = ObjectAs<KestrixDAQChannel>(channels.At(i));
    if (!record)
      Raise(err::TypeMismatch, "Channels holds no channel record at " + std::to_string(i));
    view.channels.push_back(ChannelOf(*record, channels.KeyAt(i)));
    if (i == 1) view.deltaT = TryR8(record->DeltaT, Locale::C()).value_or(0.0);
  }
  return view;
}

}  // namespace kx::data
