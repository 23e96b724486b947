/*
 * Reads and writes the control's Channels collection through late-bound property calls, for
 * commands that tabulate or fill channel data. Values stay Variants here; where text is made, the
 * C locale keeps it independent of the environment.
 */
#include "cli/cli_channels.h"

#include "automation/convert.h"
#include "host/exit_status.h"
#include "host/late_bound.h"

namespace kx::host {

std::vector<ChannelValues> ChannelValuesOf(AnalogIO& control) {
  const ObjectRef channels = GetObject(control, "Channels");
  std::vector<ChannelValues> values;
  const int32_t count = CountOf(*channels);
  // The collection counts from 1, so the loop includes count; zero channels give an empty vector.
  for (int32_t i = 1; i <= count; ++i) {
    const ObjectRef record = ItemOf(*channels, Variant(i));
    values.push_back({Get(*record, "Number"), Get(*record, "AIGain"), Get(*record, "Data"),
                      Get(*record, "DeltaT")});
  }
  return values;
}

int32_t ChannelCount(AnalogIO& control) { return CountOf(*GetObject(control, "Channels")); }

// Call it after the settings are applied, since it judges the channels the control has at that
// moment.
void RequireChannels(AnalogIO& control) {
  if (ChannelCount(control) > 0) return;
  const std::string text = ToText(Get(control, "ChannelString"), Locale::C());
  throw UsageError("ChannelString \"" + text +
                   "\" gives no channel: write channel numbers and ranges separated by "
                   "commas, each channel once, e.g. 0, 0:3 or 0,2,5");
}

void PutChannelData(AnalogIO& control, int32_t position, const Variant& data) {
  Put(*ItemOf(*GetObject(control, "Channels"), Variant(position)), "Data", data);
}

std::string ChannelName(const ChannelValues& channel) {
  return "ch" + ToText(channel.number, Locale::C());
}

}  // namespace kx::host
