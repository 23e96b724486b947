#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/collection.h"

namespace kx::wb {

// One channel's waveform as the plot draws it.
struct Trace {
  std::string name;
  double deltaT = 0;  // seconds between samples; 0 when not known (drawn against index)
  std::vector<double> samples;
};

// What the plot shows of one operation: the waveform channels, and the trigger level when
// the acquisition waited for an analog trigger.
struct PlotData {
  std::vector<Trace> traces;
  std::optional<double> triggerLevel;
};

// The waveform channels of a Channels collection (scalar channels are left out).
std::vector<Trace> WaveformTraces(const Collection& channels);

}  // namespace kx::wb
