#pragma once

#include <cstdint>

#include "host/watched_driver.h"

namespace kx::python {

// How far the running waveform operation has come: conversions done and in all, as the
// driver's status queries tell them (samples of an acquisition, points of a generation).
struct RunProgress {
  int64_t done = 0;
  int64_t total = 0;
};

// The watched driver of a Python control, which also notes whether the last status query
// said that the board has finished, so that a wait polls again at once instead of
// sleeping while nothing is left to convert.
class PythonDriver final : public host::WatchedDriver {
 public:
  using host::WatchedDriver::WatchedDriver;

  int16_t DAQ_Check(int16_t device, int16_t& stopped, int32_t& retrieved) override;
  int16_t WFM_Load(int16_t device, int16_t channelCount, std::span<const int16_t> channels,
                   std::span<const int16_t> raw, int32_t count, int32_t iterations,
                   int16_t mode) override;
  int16_t WFM_Check(int16_t device, int16_t channel, int16_t& stopped, int32_t& iterations,
                    int32_t& points) override;

  // Whether the last status query ended the wait: the board stopped, or the query failed.
  bool finished() const { return finished_; }
  RunProgress runProgress() const { return progress_; }
  // A new operation starts: nothing is known of it yet.
  void startRun();

 private:
  bool finished_ = false;
  RunProgress progress_;
  int64_t points_ = 0;  // of the waveform loaded last
};

}  // namespace kx::python
