#pragma once

#include "core/analog_io.h"

namespace kx::python {

// What every host does before a run: an operation the board cannot do is refused
// (kestrix.Error 5, a ValueError), and a trigger level it cannot reach is told as a
// kestrix.TriggerWarning, which a program may turn into an error.
void RefuseOrWarnBeforeRun(AnalogIO& c);

}  // namespace kx::python
