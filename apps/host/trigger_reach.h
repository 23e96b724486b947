#pragma once

#include <optional>
#include <string>

#include "core/analog_io.h"

namespace kx::host {

// Why the analog trigger that the settings arm cannot fire where the user asked: a level
// beyond the range of the trigger's source at its gain (PFI0: -10 V to +10 V; the first
// channel: its input range, -10/gain to +10/gain V on a 16-bit board, -5/gain to
// +5/gain V otherwise). The control takes such a level and the board then fires at the
// end of its range, at once or never; a host tells the user before the run. Nothing when
// no analog trigger is armed or the level can be reached.
std::optional<std::string> UnreachableTrigger(AnalogIO& control);

}  // namespace kx::host
