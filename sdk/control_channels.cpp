// The channel records: read without copying their samples, and the output of a send.
#include <vector>

#include "automation/collection.h"
#include "automation/convert.h"
#include "control_state.h"
#include "devices/records.h"
#include "host/late_bound.h"
#include "translated.h"

namespace kestrix {

namespace {

std::shared_ptr<kx::KestrixDAQChannel> RecordAt(kx::Collection& channels, int32_t position) {
  auto record = kx::ObjectAs<kx::KestrixDAQChannel>(channels.At(position));
  if (!record)
    throw Error(kx::err::TypeMismatch, "Channels holds an item that is no channel record");
  return record;
}

double NumberOr0(const kx::Variant& v) { return kx::TryR8(v, kx::Locale::C()).value_or(0.0); }

// A record's Data as a view: a waveform's elements, kept alive by the view, or the one
// reading of a single point.
std::pair<std::shared_ptr<const double>, std::span<const double>> SamplesOf(
    const kx::Variant& data) {
  if (const kx::DoubleArray* wave = data.get<kx::DoubleArray>())
    return {wave->items.owner(), wave->items.view()};
  if (data.isNumeric()) {
    auto one = std::make_shared<const double>(NumberOr0(data));
    return {one, std::span<const double>(one.get(), 1)};
  }
  return {};
}

kx::DoubleArray ArrayOf(std::span<const double> volts) {
  kx::DoubleArray array;
  array.items = kx::DoubleBuffer(std::vector<double>(volts.begin(), volts.end()));
  return array;
}

}  // namespace

std::vector<Channel> Control::channels() const {
  kx::AnalogIO& control = state_->live();
  const std::shared_ptr<kx::Collection> records =
      sdk::Translated([&] { return control.Channels(); });
  const auto count = static_cast<size_t>(records->Count());
  std::vector<Channel> channels;
  for (int32_t i = 1; i <= records->Count(); ++i) {
    const std::shared_ptr<kx::KestrixDAQChannel> record = RecordAt(*records, i);
    auto [owner, samples] = SamplesOf(record->Data);
    channels.emplace_back(records->KeyAt(i).value_or(std::to_string(i)),
                          static_cast<int32_t>(NumberOr0(record->Number)),
                          NumberOr0(record->AIGain), NumberOr0(record->DeltaT), std::move(owner),
                          samples, static_cast<size_t>(i - 1), count);
  }
  return channels;
}

void Control::setOutput(std::span<const double> volts) {
  kx::AnalogIO& control = state_->live();
  const std::shared_ptr<kx::Collection> records =
      sdk::Translated([&] { return control.Channels(); });
  if (records->Count() == 0)
    throw Error(kx::err::InvalidCall, "there is no channel to send to: set ChannelString first");
  const bool waveform = sdk::Translated([&] {
                          return kx::ToI4(kx::host::Get(control, "IOType"), kx::Locale::C());
                        }) == 1;
  if (waveform) {
    RecordAt(*records, 1)->Data = kx::Variant(ArrayOf(volts));
    return;
  }
  if (volts.size() != static_cast<size_t>(records->Count())) {
    throw Error(kx::err::InvalidCall, "a single-point send takes one voltage per channel: " +
                                          std::to_string(records->Count()) + " channels, " +
                                          std::to_string(volts.size()) + " voltages");
  }
  for (int32_t i = 1; i <= records->Count(); ++i)
    RecordAt(*records, i)->Data = kx::Variant(volts[static_cast<size_t>(i - 1)]);
}

}  // namespace kestrix
