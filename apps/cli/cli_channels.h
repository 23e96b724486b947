#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/analog_io.h"

namespace kx::cli {

// What one record of the control's Channels holds, read late-bound as a host reads it.
struct ChannelValues {
  Variant number;
  Variant gain;
  Variant data;
  Variant deltaT;
};

std::vector<ChannelValues> ChannelValuesOf(AnalogIO& control);
int32_t ChannelCount(AnalogIO& control);
// Raises UsageError naming ChannelString when it gives the control no channel to work on.
void RequireChannels(AnalogIO& control);
// Stores `data` in the record at 1-based `position`; raises 9 when there is none.
void PutChannelData(AnalogIO& control, int32_t position, const Variant& data);

// A channel's name in tables: "ch" and its number.
std::string ChannelName(const ChannelValues& channel);

}  // namespace kx::cli
