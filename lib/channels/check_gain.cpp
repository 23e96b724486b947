#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "automation/error.h"
#include "core/analog_io.h"
#include "devices/records.h"

namespace kx {

namespace {

constexpr std::array<int16_t, 1> kGainsCode0 = {1};
constexpr std::array<int16_t, 3> kGainsCode1 = {1, 10, 100};
constexpr std::array<int16_t, 4> kGainsCode2 = {1, 2, 10, 100};
constexpr std::array<int16_t, 7> kGainsCode3 = {1, 2, 5, 10, 20, 50, 100};

// The gains of a device's gain-list code; an unknown code allows none.
std::span<const int16_t> AllowedGains(int16_t code) {
  switch (code) {
    case 0:
      return kGainsCode0;
    case 1:
      return kGainsCode1;
    case 2:
      return kGainsCode2;
    case 3:
      return kGainsCode3;
    default:
      return {};
  }
}

}  // namespace

// The gain itself when the active device allows it, else 1.
int16_t AnalogIO::CheckGain(int16_t gain) {
  const std::shared_ptr<KestrixDAQDevice> device = activeRecord();
  if (!device)
    Raise(err::InvalidCall, "No data acquisition device is active to check the gain against");
  const std::span<const int16_t> allowed = AllowedGains(device->AllowedAIGains);
  return std::ranges::find(allowed, gain) != allowed.end() ? gain : int16_t{1};
}

}  // namespace kx
