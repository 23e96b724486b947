#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "automation/collection.h"

namespace kx::wb {

// One channel's waveform as the plot draws it. The board converts the records of a scan
// in turn, `deltaT` seconds apart, so this record's samples lie `channels` x `deltaT`
// apart and start `index` x `deltaT` after the scan's first conversion.
struct Trace {
  std::string name;
  double deltaT = 0;  // seconds between two conversions; 0 when not known (drawn by index)
  std::vector<double> samples;
  size_t channels = 1;  // records in the scan
  size_t index = 0;     // this record's place in the scan, from 0
  double gain = 1;      // the record's AIGain
  bool scalar = false;  // a single point's value, no waveform

  // The instant of sample k, in seconds after the scan's first conversion (its index
  // when the time is not known).
  double time(size_t k) const;
  // Seconds between two samples of this record (1 when the time is not known).
  double step() const;
  // The sample nearest to `t`, within the samples; the trace must not be empty.
  size_t nearest(double t) const;
};

// What the plot shows of one operation: the waveform channels, the trigger level when
// the acquisition waited for an analog trigger, and a title naming the run.
struct PlotData {
  std::vector<Trace> traces;
  std::optional<double> triggerLevel;
  std::string title;
};

// The channels of a Channels collection, each with its place in the scan of all the
// collection's records; a single point's value is a trace of one sample, marked scalar.
std::vector<Trace> ChannelTraces(const Collection& channels);
// The waveform channels only, as the plot draws them.
std::vector<Trace> WaveformTraces(const Collection& channels);

}  // namespace kx::wb
