#pragma once

#include <cstdint>

#include "driver_interface/forwarding_driver.h"

namespace kx::python {

// How far the running waveform operation has come: conversions done and in all, as the
// driver's status queries tell them (samples of an acquisition, points of a generation).
struct RunProgress {
  int64_t done = 0;
  int64_t total = 0;
};

// Passes every call on and notes what the status queries of the running waveform
// operation said: how far it has come, and whether the board has finished, so that a
// wait polls again at once instead of sleeping while nothing is left to convert.
class PollingDriver final : public ForwardingDriver {
 public:
  using ForwardingDriver::ForwardingDriver;

  int16_t DAQ_Start(int16_t device, int16_t channel, int16_t gain, std::span<int16_t> raw,
                    int32_t count, int16_t timebase, int16_t interval) override;
  int16_t SCAN_Start(int16_t device, std::span<int16_t> raw, int32_t totalCount,
                     int16_t sampleTimebase, int16_t sampleInterval, int16_t scanTimebase,
                     int16_t scanInterval) override;
  int16_t DAQ_Check(int16_t device, int16_t& stopped, int32_t& retrieved) override;
  int16_t WFM_Load(int16_t device, int16_t channelCount, std::span<const int16_t> channels,
                   std::span<const int16_t> raw, int32_t count, int32_t iterations,
                   int16_t mode) override;
  int16_t WFM_Check(int16_t device, int16_t channel, int16_t& stopped, int32_t& iterations,
                    int32_t& points) override;

  // Whether the last status query ended the wait: the board stopped, or the query failed.
  bool finished() const { return finished_; }
  RunProgress progress() const { return progress_; }
  // A new operation starts: nothing is known of it yet.
  void startRun();

 private:
  bool finished_ = false;
  RunProgress progress_;
};

}  // namespace kx::python
