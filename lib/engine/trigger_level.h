#pragma once

#include <cstdint>
#include <string_view>

namespace kx {

// The driver's trigger value for a level in volts. On "PFI0" the range -10 V to +10 V
// maps onto the value range whatever the gain; on a channel ("AIChan") the level is
// first multiplied by the channel's gain, and the range mapped is -10 V to +10 V for a
// 16-bit converter, -5 V to +5 V otherwise. Values are held to 4095 (16 bits) or 255 at
// the top; below the range they go to 0 or negative, and pass on as they are. Raises
// Overflow when the rounded value does not fit 32 bits.
int32_t ScaleTriggerLevel(std::string_view source, double level, int16_t resolution, int16_t gain);

}  // namespace kx
