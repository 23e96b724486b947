#pragma once

#include <cstddef>

namespace kx {

// When sample k of the j-th record of a scan of `channels` records was converted, in
// seconds after the scan's first conversion. The board converts the channels of the scan
// list in turn, one conversion every `deltaT` seconds, so one channel's samples lie
// `channels` x `deltaT` apart and the j-th channel's come j x `deltaT` after the first's.
// Every host, plot and file takes a sample's time from here; a display that wants one
// time per row of a scan uses the row's first conversion (j = 0).
constexpr double SampleTime(size_t k, size_t j, size_t channels, double deltaT) {
  return static_cast<double>(k * channels + j) * deltaT;
}

// Samples per second of one channel of a scan of `channels` records.
constexpr double ChannelRate(size_t channels, double deltaT) {
  return deltaT > 0 && channels > 0 ? 1.0 / (static_cast<double>(channels) * deltaT) : 0.0;
}

}  // namespace kx
