#include "workbench/document/board_facts.h"

#include "automation/convert.h"
#include "devices/records.h"
#include "engine/trigger_level.h"
#include "host/late_bound.h"

namespace kx::wb {

namespace {

constexpr int16_t kWideResolution = 16;

int32_t Setting(AnalogIO& control, const char* name, const Locale& locale) {
  return ToI4(host::Get(control, name), locale);
}

}  // namespace

int BoardResolution(AnalogIO& control, const Locale& locale) {
  const int32_t device = Setting(control, "ActiveDevice", locale);
  // Installed devices are keyed by their number as decimal text; without an entry the record stays
  // null and the result is 0.
  const Variant* entry = control.InstalledDevices()->FindKey(std::to_string(device));
  const auto record = entry ? ObjectAs<KestrixDAQDevice>(*entry) : nullptr;
  if (!record) return 0;
  return Setting(control, "IOFunction", locale) == 1 ? record->OutputResolution
                                                     : record->InputResolution;
}

// The inverse of the engine's scaling: the trigger's value range spans -10 V to +10 V at
// PFI0, and on a channel -10 V to +10 V (16 bits) or -5 V to +5 V, divided by the gain.
double BoardTriggerVolts(std::string_view source, double level, int16_t resolution, int16_t gain) {
  const bool wide = resolution == kWideResolution;
  const double value = ScaleTriggerLevel(source, level, resolution, gain);
  // On a wide converter at gain 2, a channel value of 3072 gives (3072 / 2048 - 1) * 10 / 2 = 2.5
  // V. PFI0 bypasses the gain, and a gain of 0 counts as 1 to keep the division defined.
  const double half = wide ? 2048 : 128;
  const double span = source == "PFI0" || wide ? 10.0 : 5.0;
  const double g = source == "PFI0" || gain == 0 ? 1.0 : gain;
  return (value / half - 1) * span / g;
}

std::optional<double> AnalogTriggerLevel(AnalogIO& control, const Locale& locale,
                                         double firstGain) {
  if (Setting(control, "WaitForTrigger", locale) == 0 ||
      Setting(control, "TriggerType", locale) != 1 || Setting(control, "IOFunction", locale) != 0)
    return std::nullopt;
  const double level = ToR8(host::Get(control, "TriggerLevel"), locale);
  const char* source = Setting(control, "TriggerSource", locale) == 0 ? "PFI0" : "AIChan";
  const auto resolution = static_cast<int16_t>(BoardResolution(control, locale));
  return BoardTriggerVolts(source, level, resolution, static_cast<int16_t>(firstGain));
}

}  // namespace kx::wb
