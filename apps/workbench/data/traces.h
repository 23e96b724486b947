#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "automation/collection.h"

namespace kx::wb {

// A channel's samples without a copy of them: a view of the channel record's array that
// keeps the array's elements alive. The grid and the plot hold the same views, so a run's
// data is held once, by the records, however many views show it. Samples that are not in
// an array of doubles (a host's array of variants, a single point) are held here.
class SharedSamples {
 public:
  SharedSamples() = default;
  SharedSamples(std::vector<double> own);
  SharedSamples(std::shared_ptr<const double> owner, std::span<const double> view)
      : owner_(std::move(owner)), view_(view) {}

  size_t size() const { return view_.size(); }
  bool empty() const { return view_.empty(); }
  const double* data() const { return view_.data(); }
  const double& operator[](size_t i) const { return view_[i]; }
  auto begin() const { return view_.begin(); }
  auto end() const { return view_.end(); }
  std::span<const double> view() const { return view_; }

 private:
  std::shared_ptr<const double> owner_;
  std::span<const double> view_;
};

// When each sample of a trace was taken: sample k at origin + k x step seconds after the
// run's first conversion. A step of 0 means the time is not known; samples are then
// placed by their index.
struct TimeBase {
  double origin = 0;
  double step = 0;
};

// The j-th record of a scan of `channels` records, one conversion every `deltaT` seconds,
// by the one rule for a sample's time (SampleTime).
TimeBase ScanTimes(size_t j, size_t channels, double deltaT);
// A wave to send at `rate` updates a second: one sample per update, from the first.
TimeBase UpdateTimes(double rate);

// One channel's waveform as the plot and the grid show it.
struct Trace {
  std::string name;
  TimeBase times;
  SharedSamples samples;
  double gain = 1;      // the record's AIGain
  bool scalar = false;  // a single point's value, no waveform
  int32_t number = -1;  // the record's channel Number; -1 when it has none

  // The instant of sample k, in seconds after the run's first conversion (its index when
  // the time is not known).
  double time(size_t k) const;
  // Seconds between two samples of this record (1 when the time is not known).
  double step() const;
  bool timed() const { return times.step > 0; }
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

// The channels of a Channels collection after an acquisition, each timed by its place in
// the scan of all the collection's records; a single point's value is a trace of one
// sample, marked scalar.
std::vector<Trace> ChannelTraces(const Collection& channels);
// The wave a waveform send sends: the first record's Data, one sample per update at
// `rate`. None when the first record holds no array.
std::vector<Trace> WaveToSend(const Collection& channels, double rate);

// Puts the traces in the order the channel string names their channels. The records
// keep the places of earlier strings (a channel named again stays where it was), so that
// after "0,2" the string "0:3" scans 0, 2, 1, 3; the views show 0, 1, 2, 3 as the user
// wrote them. Channels the string does not name keep their order after the others.
void OrderByChannelString(std::vector<Trace>& traces, std::string_view channelString);

}  // namespace kx::wb
