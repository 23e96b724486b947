#include "python/python_driver.h"

namespace kx::python {

void PollingDriver::startRun() {
  finished_ = false;
  progress_ = {};
}

int16_t PollingDriver::DAQ_Start(int16_t device, int16_t channel, int16_t gain,
                                 std::span<int16_t> raw, int32_t count, int16_t timebase,
                                 int16_t interval) {
  progress_ = {0, count};
  return ForwardingDriver::DAQ_Start(device, channel, gain, raw, count, timebase, interval);
}

int16_t PollingDriver::SCAN_Start(int16_t device, std::span<int16_t> raw, int32_t totalCount,
                                  int16_t sampleTimebase, int16_t sampleInterval,
                                  int16_t scanTimebase, int16_t scanInterval) {
  progress_ = {0, totalCount};
  return ForwardingDriver::SCAN_Start(device, raw, totalCount, sampleTimebase, sampleInterval,
                                      scanTimebase, scanInterval);
}

int16_t PollingDriver::DAQ_Check(int16_t device, int16_t& stopped, int32_t& retrieved) {
  const int16_t status = ForwardingDriver::DAQ_Check(device, stopped, retrieved);
  finished_ = status != 0 || stopped == 1;
  progress_.done = retrieved;
  return status;
}

int16_t PollingDriver::WFM_Load(int16_t device, int16_t channelCount,
                                std::span<const int16_t> channels, std::span<const int16_t> raw,
                                int32_t count, int32_t iterations, int16_t mode) {
  progress_ = {0, int64_t{count} * iterations};
  return ForwardingDriver::WFM_Load(device, channelCount, channels, raw, count, iterations, mode);
}

int16_t PollingDriver::WFM_Check(int16_t device, int16_t channel, int16_t& stopped,
                                 int32_t& iterations, int32_t& points) {
  const int16_t status = ForwardingDriver::WFM_Check(device, channel, stopped, iterations, points);
  finished_ = status != 0 || stopped != 0;
  progress_.done = points;
  return status;
}

}  // namespace kx::python
