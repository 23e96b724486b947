#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "automation/locale.h"
#include "core/analog_io.h"

namespace kx::wb {

// The converter resolution in bits of the control's active device, for its function
// (the inputs' for an acquisition, the outputs' for a generation); 0 when the device is
// not among the installed devices the control has found.
int BoardResolution(AnalogIO& control, const Locale& locale);

// Where the board's analog trigger really lies, in volts at the input, for the level the
// control asks for: the engine's scaling to the trigger's value range, held at its top
// as the engine holds it, and back. `source` is "PFI0" or "AIChan".
double BoardTriggerVolts(std::string_view source, double level, int16_t resolution, int16_t gain);

// The analog trigger level of the control's last acquisition as the board had it; none
// when the acquisition did not wait for an analog trigger.
std::optional<double> AnalogTriggerLevel(AnalogIO& control, const Locale& locale, double firstGain);

}  // namespace kx::wb
