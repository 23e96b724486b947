#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver_interface/forwarding_driver.h"

namespace kx::host {

// A board call that returned a status other than 0, with the driver's message for it.
struct FailedCall {
  std::string call;
  int16_t status = 0;
  std::string message;
};

// Where the stop of a run came from. The face's Cancel button (or Esc) stops a run
// without the host's knowing; every other stop is one that a host asked for.
enum class StopFrom : uint8_t {
  Nowhere,    // the run was not stopped
  Face,       // the face's Cancel button
  Interrupt,  // Ctrl-C, or a signal that the host takes as one
  Host,       // the host, from elsewhere: another thread, a release, a window closing
};

// How far the running waveform operation has come, as the driver's status queries
// tell it: the control shows the host none of this while it polls.
struct DriverProgress {
  int32_t samples = 0;     // of the acquisition started last
  int32_t retrieved = 0;   // as its last DAQ_Check said
  int32_t iterations = 0;  // loaded with the last waveform
  int32_t played = 0;      // as the last WFM_Check said
};

// What the watch saw of the calls since watchCalls(): the basis of a run's verdict.
struct WatchedCalls {
  std::vector<FailedCall> failed;  // in the order they failed; a repeat is kept once
  int32_t readings = 0;            // single-point readings (AI_VRead) asked for
  int32_t failedReadings = 0;      // of those, the ones that failed
  // Samples retrieved as the last DAQ_Check said before any call failed.
  int32_t vouchedRetrieved = 0;
  bool conversionFailed = false;  // the samples' demultiplexing or scaling failed
};

// Passes every call on and notes the counts of the acquisitions and generations, and,
// while calls are watched, the board calls that failed. One per site: a watch sees the
// calls of its own control only.
class WatchedDriver : public ForwardingDriver {
 public:
  using ForwardingDriver::ForwardingDriver;

  // The most failed calls kept for one run: a run stops polling at its first failure,
  // so more than a few means a driver that fails everything.
  static constexpr size_t kKeptFailures = 32;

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
  // From now on the failed board calls are kept; forgets the ones kept before, the
  // progress and the stop noted.
  void watchCalls();
  // The first failed call since watchCalls().
  std::optional<FailedCall> failedCall() const;
  const WatchedCalls& watched() const { return calls_; }
  // Has the driver's error report tell the user of the first failed call, unless the
  // control already asked for that report.
  void reportFailedCall();

  // Notes where a host's stop comes from, before the host asks the site for it. Only an
  // atomic store: safe from any thread and from a signal handler.
  void noteStop(StopFrom from) noexcept { stop_.store(from, std::memory_order_relaxed); }
  StopFrom notedStop() const noexcept { return stop_.load(std::memory_order_relaxed); }

 protected:
  int16_t returned(const DriverCall& call, int16_t status) override;

 private:
  void noteFailure(std::string_view call, int16_t status);

  DriverProgress progress_;
  bool watching_ = false;
  WatchedCalls calls_;
  bool reported_ = false;  // the error report has told of the first failure
  std::atomic<StopFrom> stop_{StopFrom::Nowhere};
  static_assert(std::atomic<StopFrom>::is_always_lock_free,
                "a stop noted from a signal handler needs a lock-free flag");
};

// The driver's message for a status: "" for 0.
std::string DriverMessage(int16_t status);

}  // namespace kx::host
