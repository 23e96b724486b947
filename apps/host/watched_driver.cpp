#include "host/watched_driver.h"

#include <algorithm>

#include "sim/status_codes.h"

namespace kx::host {

std::string DriverMessage(int16_t status) { return sim::StatusMessage(status); }

void WatchedDriver::watchCalls() {
  watching_ = true;
  calls_ = {};
  progress_ = {};
  reported_ = false;
  noteStop(StopFrom::Nowhere);
}

std::optional<FailedCall> WatchedDriver::failedCall() const {
  if (calls_.failed.empty()) return std::nullopt;
  return calls_.failed.front();
}

void WatchedDriver::noteFailure(std::string_view call, int16_t status) {
  std::vector<FailedCall>& failed = calls_.failed;
  const bool known = std::any_of(failed.begin(), failed.end(), [&](const FailedCall& f) {
    return f.call == call && f.status == status;
  });
  if (known || failed.size() >= kKeptFailures) return;
  failed.push_back(FailedCall{std::string(call), status, DriverMessage(status)});
}

int16_t WatchedDriver::returned(const DriverCall& call, int16_t status) {
  if (!watching_) return status;
  if (call.name == "AI_VRead") {
    ++calls_.readings;
    if (status != 0) ++calls_.failedReadings;
  }
  if (status == 0) return status;
  if (call.name == "SCAN_Demux" || call.name == "DAQ_VScale") calls_.conversionFailed = true;
  noteFailure(call.name, status);
  return status;
}

// The control returns every output to 0 V before a send, one channel past the board's
// last, and judges none of those writes; a failed write of the user's voltage shows on
// its status line. So a write of 0 V is not watched.
int16_t WatchedDriver::AO_VWrite(int16_t device, int16_t channel, double volts) {
  if (volts == 0.0) return inner().AO_VWrite(device, channel, volts);
  return ForwardingDriver::AO_VWrite(device, channel, volts);
}

int16_t WatchedDriver::NIDAQErrorHandler(int16_t status, std::string_view callName,
                                         int16_t reserved) {
  const std::optional<FailedCall> first = failedCall();
  if (first && first->status == status && first->call == callName) reported_ = true;
  return ForwardingDriver::NIDAQErrorHandler(status, callName, reserved);
}

void WatchedDriver::reportFailedCall() {
  const std::optional<FailedCall> first = failedCall();
  if (!first || reported_) return;
  reported_ = true;
  inner().NIDAQErrorHandler(first->status, first->call, 0);
}

int16_t WatchedDriver::DAQ_Start(int16_t device, int16_t channel, int16_t gain,
                                 std::span<int16_t> raw, int32_t count, int16_t timebase,
                                 int16_t interval) {
  progress_.samples = count;
  progress_.retrieved = 0;
  calls_.vouchedRetrieved = 0;
  return ForwardingDriver::DAQ_Start(device, channel, gain, raw, count, timebase, interval);
}

int16_t WatchedDriver::SCAN_Start(int16_t device, std::span<int16_t> raw, int32_t totalCount,
                                  int16_t sampleTimebase, int16_t sampleInterval,
                                  int16_t scanTimebase, int16_t scanInterval) {
  progress_.samples = totalCount;
  progress_.retrieved = 0;
  calls_.vouchedRetrieved = 0;
  return ForwardingDriver::SCAN_Start(device, raw, totalCount, sampleTimebase, sampleInterval,
                                      scanTimebase, scanInterval);
}

int16_t WatchedDriver::DAQ_Check(int16_t device, int16_t& stopped, int32_t& retrieved) {
  const int16_t status = ForwardingDriver::DAQ_Check(device, stopped, retrieved);
  progress_.retrieved = retrieved;
  if (status == 0 && calls_.failed.empty()) calls_.vouchedRetrieved = retrieved;
  return status;
}

int16_t WatchedDriver::WFM_Load(int16_t device, int16_t channelCount,
                                std::span<const int16_t> channels, std::span<const int16_t> raw,
                                int32_t count, int32_t iterations, int16_t mode) {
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
