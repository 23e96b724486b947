#include "python/python_driver.h"

namespace kx::python {

void PythonDriver::startRun() {
  finished_ = false;
  progress_ = {};
}

int16_t PythonDriver::DAQ_Check(int16_t device, int16_t& stopped, int32_t& retrieved) {
  const int16_t status = WatchedDriver::DAQ_Check(device, stopped, retrieved);
  finished_ = status != 0 || stopped == 1;
  progress_ = {retrieved, progress().samples};
  return status;
}

int16_t PythonDriver::WFM_Load(int16_t device, int16_t channelCount,
                               std::span<const int16_t> channels, std::span<const int16_t> raw,
                               int32_t count, int32_t iterations, int16_t mode) {
  points_ = count;
  return WatchedDriver::WFM_Load(device, channelCount, channels, raw, count, iterations, mode);
}

int16_t PythonDriver::WFM_Check(int16_t device, int16_t channel, int16_t& stopped,
                                int32_t& iterations, int32_t& points) {
  const int16_t status = WatchedDriver::WFM_Check(device, channel, stopped, iterations, points);
  finished_ = status != 0 || stopped != 0;
  progress_ = {points, points_ * progress().iterations};
  return status;
}

}  // namespace kx::python
