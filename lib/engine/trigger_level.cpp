#include "engine/trigger_level.h"

#include <algorithm>

#include "automation/convert.h"

namespace kx {

namespace {

constexpr int16_t kWideResolution = 16;

// Rounded half to even as a 32-bit integer, then held to the top of the value range.
int32_t Scaled(double value, int32_t top) {
  return std::min(ToI4(Variant(value), Locale::C()), top);
}

}  // namespace

int32_t ScaleTriggerLevel(std::string_view source, double level, int16_t resolution, int16_t gain) {
  const bool wide = resolution == kWideResolution;
  if (source == "PFI0") {
    return wide ? Scaled((level / 10 + 1) * 2048, 4095) : Scaled((level / 10 + 1) * 128, 255);
  }
  return wide ? Scaled((gain * level / 10 + 1) * 2048, 4095)
              : Scaled((gain * level / 5 + 1) * 128, 255);
}

}  // namespace kx
