#include "workbench/data/strip_chart.h"

#include <algorithm>
#include <cmath>

#include "engine/sample_time.h"

namespace kx::wb {

void StripChart::begin(const RecordingLayout& layout) {
  deltaT_ = layout.deltaT;
  const size_t k = std::max<size_t>(1, layout.channels.size());
  const double perSecond = ChannelRate(k, deltaT_);
  const double span = seconds_ * perSecond;
  stride_ = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(span / double(kShown))));
  taken_ = 0;
  rings_.clear();
  for (const RecordedChannel& c : layout.channels)
    rings_.push_back({c.key, std::vector<double>(kShown), 0, 0});
}

void StripChart::write(const RecordedBlock& block) {
  const int64_t n = static_cast<int64_t>(block.samples());
  for (size_t j = 0; j < rings_.size() && j < block.volts.size(); ++j) {
    Ring& r = rings_[j];
    // The first sample of the block that falls on the stride.
    for (int64_t i = (stride_ - block.first % stride_) % stride_; i < n; i += stride_) {
      r.samples[r.next] = block.volts[j][size_t(i)];
      r.next = (r.next + 1) % kShown;
      r.count = std::min(r.count + 1, kShown);
    }
  }
  taken_ = block.first + n;
  if (shown_) shown_();
}

PlotData StripChart::data(std::string title) const {
  PlotData data;
  data.title = std::move(title);
  const size_t k = rings_.size();
  for (size_t j = 0; j < k; ++j) {
    const Ring& r = rings_[j];
    std::vector<double> ordered;
    ordered.reserve(r.count);
    for (size_t i = 0; i < r.count; ++i)
      ordered.push_back(r.samples[(r.next + kShown - r.count + i) % kShown]);
    // The last kept sample is the last on the stride before taken_.
    const int64_t last = taken_ > 0 ? (taken_ - 1) / stride_ * stride_ : 0;
    const int64_t first = std::max<int64_t>(0, last - int64_t(r.count - 1) * stride_);
    const TimeBase times{SampleTime(size_t(first), j, k, deltaT_),
                         SampleTime(size_t(stride_), 0, k, deltaT_)};
    data.traces.push_back({r.key, deltaT_ > 0 ? times : TimeBase{}, std::move(ordered)});
  }
  return data;
}

}  // namespace kx::wb
