#pragma once

#include <memory>

#include "core/analog_io.h"
#include "core/site.h"

namespace kx::host {

// A control for a new document: created, then restored from an empty document, so that
// it holds the defaults a document gives (device 1, its rate, its samples) instead of
// the zero state of a control that no document has restored yet. Every host creates the
// control of a new document this way. Raises the automation error of a control that
// cannot be created.
std::shared_ptr<AnalogIO> NewControl(Site& site);

}  // namespace kx::host
