#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "driver_interface/forwarding_driver.h"

namespace kx::host {

// A board call that returned a status other than 0.
struct FailedCall {
  std::string call;
  int16_t status = 0;
};

// How far the running waveform operation has come, as the driver's status queries
// tell it: the control shows the host none of this while it polls.
struct DriverProgress {
  int32_t samples = 0;     // of the acquisition started last
  int32_t retrieved = 0;   // as its last DAQ_Check said
  int32_t iterations = 0;  // loaded with the last waveform
  int32_t played = 0;      // as the last WFM_Check said
};

// Passes every call on and notes the counts of the acquisitions and generations, and,
// while calls are watched, the first board call that failed.
class WatchedDriver : public ForwardingDriver {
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

  int16_t AO_VWrite(int16_t device, int16_t channel, double volts) override;
  int16_t NIDAQErrorHandler(int16_t status, std::string_view callName, int16_t reserved) override;

  const DriverProgress& progress() const { return progress_; }
  // From now on the first failed board call is kept; forgets the one kept before.
  void watchCalls();
  const std::optional<FailedCall>& failedCall() const { return failed_; }
  // Has the driver's error report tell the user of the failed call, unless the control
  // already asked for that report.
  void reportFailedCall();

 protected:
  int16_t returned(const DriverCall& call, int16_t status) override;

 private:
  DriverProgress progress_;
  bool watching_ = false;
  std::optional<FailedCall> failed_;
  bool reported_ = false;  // the error report has told of failed_
};

}  // namespace kx::host
