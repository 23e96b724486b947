#pragma once

#include <cstdint>

#include "driver_interface/driver.h"

namespace kx {

// Sets every analog output of a board to 0 V: channels 0 up to and including its output
// count, one past the board's own numbering, which is not relied on. Statuses are not
// examined.
void ZeroOutputs(Driver& driver, int16_t device, int16_t outputCount);

}  // namespace kx
