#pragma once

#include <cstdint>
#include <span>

namespace kx {

// The gains of a device's gain-list code; an unknown code allows none.
std::span<const int16_t> AllowedGains(int16_t code);

}  // namespace kx
