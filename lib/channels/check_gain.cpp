#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>

#include "automation/error.h"
#include "core/analog_io.h"
#include "devices/allowed_gains.h"
#include "devices/records.h"

namespace kx {

// The gain itself when the active device allows it, else 1.
int16_t AnalogIO::CheckGain(int16_t gain) {
  const std::shared_ptr<KestrixDAQDevice> device = activeRecord();
  if (!device)
    Raise(err::InvalidCall, "No data acquisition device is active to check the gain against");
  const std::span<const int16_t> allowed = AllowedGains(device->AllowedAIGains);
  return std::ranges::find(allowed, gain) != allowed.end() ? gain : int16_t{1};
}

}  // namespace kx
