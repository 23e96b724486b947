#include <algorithm>
#include <limits>

#include "sim/fault_check.h"
#include "sim/sim_driver.h"
#include "sim/status_codes.h"
#include "sim/timebases.h"

namespace kx::sim {

// The start trigger's routing and the analog trigger are read when an acquisition
// starts: changing them while one runs is allowed and concerns the next start only, as
// a caller disarms before it clears, whether its acquisition completed or still waits.

int16_t SimDriver::DAQ_Config(int16_t device, int16_t startTrigger, int16_t externalConversion) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return status::kNoBoard;
  if ((startTrigger != 0 && startTrigger != 1) || externalConversion != 0) return status::kBadMode;
  if (startTrigger == 1 && !(b->caps.triggers & kTrigDigital)) return status::kNoTrigger;
  // This flag alone changes nothing at the start: the trigger plan turns digital only when
  // Select_Signal has also routed the start to PFI0 and no analog trigger is armed, as the analog
  // one takes precedence.
  b->hardwareStart = startTrigger == 1;
  return 0;
}

int16_t SimDriver::Select_Signal(int16_t device, int32_t signal, int32_t source,
                                 int32_t sourceSpec) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return status::kNoBoard;
  const bool known =
      signal == kStartTriggerSignal && (source == kSourcePfi0 || source == kSourceDefault) &&
      (sourceSpec == kEdgeFalling || sourceSpec == kEdgeRising || sourceSpec == kEdgeDefault);
  if (!known) return status::kBadSignal;
  b->startSource = source;
  // The edge is stored as given. The trigger plan takes anything but kEdgeRising as falling, so
  // kEdgeDefault triggers on the falling edge.
  b->startEdge = sourceSpec;
  return 0;
}

int16_t SimDriver::Configure_HW_Analog_Trigger(int16_t device, int32_t onOff, int32_t lowValue,
                                               int32_t highValue, int32_t mode, int32_t source) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return status::kNoBoard;
  // Mode and source are checked for switching off as well, so a caller must pass valid ones even
  // to disarm.
  if (onOff != kAnalogTriggerOn && onOff != kAnalogTriggerOff) return status::kBadMode;
  if (mode != kAnalogAboveHigh && mode != kAnalogBelowLow) return status::kBadMode;
  if (source != kSourcePfi0 && source != kSourceFirstChannel) return status::kBadSignal;
  if (!(b->caps.triggers & kTrigAnalog)) return status::kNoTrigger;
  if (onOff == kAnalogTriggerOn) {
    // The levels stay in driver units because their volts depend on the first channel's gain,
    // known only at the start. On a 16-bit board 3072 means (3072 / 2048 - 1) x 10 = 5 V on PFI0,
    // but 2.5 V on a channel at gain 2.
    b->analog = AnalogTrigger{lowValue, highValue, mode, source};
  } else if (b->analog && b->analog->source == source) {
    b->analog.reset();
  }
  return 0;
}

int16_t SimDriver::startAcquisition(SimBoard& b, AcquisitionPlan plan) {
  plan.startedAt = now();
  plan.trigger = b.triggerPlan(plan.gains.front());
  if (b.ringNext) plan.ring = std::make_shared<Ring>(static_cast<int64_t>(plan.raw.size()) / 2);
  b.acquisition = std::make_unique<Acquisition>(b.signals, b.caps.inputResolution, std::move(plan));
  if (config_.clock == ClockMode::RealTime) b.acquisition->pace(clock_, origin_);
  return 0;
}

// The caller's buffer is filled in place, so it must stay valid until this has run. With no
// acquisition the reset does nothing.
void SimDriver::endAcquisition(SimBoard& b) { b.acquisition.reset(); }

int16_t SimDriver::DAQ_Start(int16_t device, int16_t channel, int16_t gain, std::span<int16_t> raw,
                             int32_t count, int16_t timebase, int16_t interval) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return status::kNoBoard;
  if (!b->hasInput(channel)) return status::kBadChannel;
  if (!b->allowsGain(gain)) return status::kBadGain;
  if (count < 1 || static_cast<size_t>(count) > raw.size()) return status::kBadCount;
  const auto period = ClockPeriod(timebase, interval);
  if (!period) return status::kBadTimebase;
  if (b->acquisition) return status::kRunning;
  if (b->ringNext && !RingFits(count, 1)) return status::kBadCount;
  return startAcquisition(
      *b,
      AcquisitionPlan{
          {channel}, {gain}, *period, *period, raw.first(static_cast<size_t>(count)), 0, {}, {}});
}

int16_t SimDriver::SCAN_Setup(int16_t device, int16_t channelCount,
                              std::span<const int16_t> channels, std::span<const int16_t> gains) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return status::kNoBoard;
  if (channelCount < 1 || static_cast<size_t>(channelCount) > channels.size() ||
      static_cast<size_t>(channelCount) > gains.size())
    return status::kBadCount;
  const auto n = static_cast<size_t>(channelCount);
  // The whole list is checked before anything is stored, so a refused call leaves the previous
  // scan list intact.
  for (size_t i = 0; i < n; ++i) {
    if (!b->hasInput(channels[i])) return status::kBadChannel;
    if (!b->allowsGain(gains[i])) return status::kBadGain;
  }
  if (b->acquisition) return status::kRunning;
  b->scanChannels.assign(channels.begin(), channels.begin() + channelCount);
  b->scanGains.assign(gains.begin(), gains.begin() + channelCount);
  return 0;
}

int16_t SimDriver::SCAN_Start(int16_t device, std::span<int16_t> raw, int32_t totalCount,
                              int16_t sampleTimebase, int16_t sampleInterval, int16_t scanTimebase,
                              int16_t scanInterval) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return status::kNoBoard;
  if (b->scanChannels.empty()) return status::kNoScanList;
  const auto k = static_cast<int64_t>(b->scanChannels.size());
  if (totalCount < 1 || static_cast<size_t>(totalCount) > raw.size() || totalCount % k != 0)
    return status::kBadCount;
  const auto sample = ClockPeriod(sampleTimebase, sampleInterval);
  if (!sample) return status::kBadTimebase;
  // A scan interval of 0 converts round and round at the sample rate; any other scan
  // clock must leave room for a whole scan.
  Nanos scan = k * *sample;
  if (scanInterval != 0) {
    const auto given = ClockPeriod(scanTimebase, scanInterval);
    if (!given || *given < scan) return status::kBadTimebase;
    scan = *given;
  }
  if (b->acquisition) return status::kRunning;
  if (b->ringNext && !RingFits(totalCount, k)) return status::kBadCount;
  return startAcquisition(*b, AcquisitionPlan{b->scanChannels,
                                              b->scanGains,
                                              *sample,
                                              scan,
                                              raw.first(static_cast<size_t>(totalCount)),
                                              0,
                                              {},
                                              {}});
}

int16_t SimDriver::DAQ_Check(int16_t device, int16_t& stopped, int32_t& retrieved) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return status::kNoBoard;
  if (!b->acquisition) return status::kNotStarted;
  Acquisition& a = *b->acquisition;
  if (config_.clock == ClockMode::VirtualTime) {
    advance(config_.samplesPerCheck, a.samplePeriod());
    a.advanceTo(now());
  }
  retrieved =
      static_cast<int32_t>(std::min<int64_t>(a.filled(), std::numeric_limits<int32_t>::max()));
  stopped = a.complete() || (a.ring() && a.ring()->overrun()) ? 1 : 0;
  return 0;
}

// Clearing what was never started is harmless, as on a board: the caller's end
// sequence clears whatever happened before. It also ends double buffering.
int16_t SimDriver::DAQ_Clear(int16_t device) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return status::kNoBoard;
  endAcquisition(*b);
  b->ringNext = false;
  return 0;
}

}  // namespace kx::sim
