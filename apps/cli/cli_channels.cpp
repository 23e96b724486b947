#include "cli/cli_channels.h"

#include "automation/convert.h"
#include "host/exit_status.h"
#include "host/late_bound.h"

namespace kx::cli {

std::vector<ChannelValues> ChannelValuesOf(AnalogIO& control) {
  const ObjectRef channels = host::GetObject(control, "Channels");
  std::vector<ChannelValues> values;
  const int32_t count = host::CountOf(*channels);
  for (int32_t i = 1; i <= count; ++i) {
    const ObjectRef record = host::ItemOf(*channels, Variant(i));
    values.push_back({host::Get(*record, "Number"), host::Get(*record, "AIGain"),
                      host::Get(*record, "Data"), host::Get(*record, "DeltaT")});
  }
  return values;
}

int32_t ChannelCount(AnalogIO& control) {
  return host::CountOf(*host::GetObject(control, "Channels"));
}

void RequireChannels(AnalogIO& control) {
  if (ChannelCount(control) > 0) return;
  const std::string text = ToText(host::Get(control, "ChannelString"), Locale::C());
  throw host::UsageError("ChannelString \"" + text +
                         "\" gives no channel: write channel numbers and ranges separated by "
                         "commas, each channel once, e.g. 0, 0:3 or 0,2,5");
}

void PutChannelData(AnalogIO& control, int32_t position, const Variant& data) {
  host::Put(*host::ItemOf(*host::GetObject(control, "Channels"), Variant(position)), "Data", data);
}

std::string ChannelName(const ChannelValues& channel) {
  return "ch" + ToText(channel.number, Locale::C());
}

}  // namespace kx::cli
