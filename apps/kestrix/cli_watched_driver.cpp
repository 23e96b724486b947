/*
 * Defines the plain forwarding of the driver's operations from one macro list, and the overrides
 * that note how far an acquisition or a generation has come. The overrides touch only progress_
 * and leave the call itself to ForwardingDriver, so arguments and statuses pass through unchanged.
 */
#include "kestrix/cli_watched_driver.h"

namespace kx::host {

// Expands to one method per listed operation, which hands its own parameters to the same operation
// of inner_. The parameter list and the argument list come from the same macro arguments, so the
// two stay in step when the list changes.
#define KX_FORWARD_OPERATION(name, ...)                          \
  int16_t ForwardingDriver::name KX_DRIVER_PARAMS(__VA_ARGS__) { \
    return inner_.name KX_DRIVER_NAMES(__VA_ARGS__);             \
  }
KX_DRIVER_OPERATIONS(KX_FORWARD_OPERATION)
#undef KX_FORWARD_OPERATION

int16_t WatchedDriver::DAQ_Start(int16_t device, int16_t channel, int16_t gain,
                                 std::span<int16_t> raw, int32_t count, int16_t timebase,
                                 int16_t interval) {
  // Set before the call, so a start that fails also leaves the new total with nothing retrieved.
  progress_.samples = count;
  progress_.retrieved = 0;
  return ForwardingDriver::DAQ_Start(device, channel, gain, raw, count, timebase, interval);
}

int16_t WatchedDriver::SCAN_Start(int16_t device, std::span<int16_t> raw, int32_t totalCount,
                                  int16_t sampleTimebase, int16_t sampleInterval,
                                  int16_t scanTimebase, int16_t scanInterval) {
  progress_.samples = totalCount;
  progress_.retrieved = 0;
  return ForwardingDriver::SCAN_Start(device, raw, totalCount, sampleTimebase, sampleInterval,
                                      scanTimebase, scanInterval);
}

int16_t WatchedDriver::DAQ_Check(int16_t device, int16_t& stopped, int32_t& retrieved) {
  const int16_t status = ForwardingDriver::DAQ_Check(device, stopped, retrieved);
  // The count is known only after the driver has filled the reference.
  progress_.retrieved = retrieved;
  return status;
}

int16_t WatchedDriver::WFM_Load(int16_t device, int16_t channelCount,
                                std::span<const int16_t> channels, std::span<const int16_t> raw,
                                int32_t count, int32_t iterations, int16_t mode) {
  // Loading starts a new count of played iterations; the acquisition counts in progress_ stay as
  // they are.
  progress_.iterations = iterations;
  progress_.played = 0;
  return ForwardingDriver::WFM_Load(device, channelCount, channels, raw, count, iterations, mode);
}

int16_t WatchedDriver::WFM_Check(int16_t device, int16_t channel, int16_t& stopped,
                                 int32_t& iterations, int32_t& points) {
  const int16_t status = ForwardingDriver::WFM_Check(device, channel, stopped, iterations, points);
  progress_.played = iterations;
  return status;
}

}  // namespace kx::host
