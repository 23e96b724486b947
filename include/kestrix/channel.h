#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "kestrix/export.h"

namespace kestrix {

// One record of the control's Channels, as the last operation left it. Its samples are
// the record's own, not a copy: the view keeps them alive and unchanged for as long as it
// is held, even when a later run gives the record new ones.
class KESTRIX_API Channel {
 public:
  Channel(std::string key, int32_t number, double gain, double deltaT,
          std::shared_ptr<const double> owner, std::span<const double> samples, size_t position,
          size_t count);

  // The channel's text as the channel string writes it ("0", "3").
  const std::string& key() const { return key_; }
  int32_t number() const { return number_; }
  double gain() const { return gain_; }
  // Seconds between two conversions of the scan (0 before a waveform operation).
  double deltaT() const { return deltaT_; }
  // Volts: one value after a single-point operation, the waveform after a waveform one.
  std::span<const double> samples() const { return samples_; }
  // When sample k was converted, in seconds after the scan's first conversion: the
  // board converts the channels of a scan in turn, deltaT apart.
  double time(size_t k) const;

 private:
  std::string key_;
  int32_t number_;
  double gain_;
  double deltaT_;
  std::shared_ptr<const double> owner_;
  std::span<const double> samples_;
  size_t position_;  // in Channels, from 0
  size_t count_;     // of channels in the scan
};

}  // namespace kestrix
