#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/recorder.h"
#include "workbench/data/traces.h"

namespace kx::wb {

// A recording's last seconds of every channel, for a plot that scrolls along with it: a
// sink that keeps, per channel, a ring of at most kShown samples of the last `seconds`
// (every stride-th sample when the recording is faster than that), in bounded memory
// however long the recording runs. The samples pass through: the chart shows them and
// keeps none for later.
class StripChart : public RecordingSink {
 public:
  static constexpr size_t kShown = 4000;  // per channel: more than a plot has columns

  explicit StripChart(double seconds) : seconds_(seconds) {}

  void begin(const RecordingLayout& layout) override;
  void write(const RecordedBlock& block) override;
  void finish(int64_t samplesTaken) override { taken_ = samplesTaken; }
  int64_t kept() const override { return taken_; }

  // Called after each block the chart has taken.
  void onBlock(std::function<void()> shown) { shown_ = std::move(shown); }
  // What the chart shows now: each channel's kept samples at their true instants.
  PlotData data(std::string title) const;
  // Samples per channel taken so far.
  int64_t taken() const { return taken_; }

 private:
  struct Ring {
    std::string key;
    std::vector<double> samples;  // kShown slots
    size_t next = 0;              // the slot the next sample goes to
    size_t count = 0;
  };
  double seconds_;
  double deltaT_ = 0;
  int64_t stride_ = 1;
  int64_t taken_ = 0;
  std::vector<Ring> rings_;
  std::function<void()> shown_;
};

}  // namespace kx::wb
