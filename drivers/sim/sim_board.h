#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "devices/catalog.h"
#include "sim/acquisition.h"
#include "sim/board_signals.h"
#include "sim/output_timeline.h"
#include "sim/sim_config.h"

namespace kx::sim {

// Routing constants of the start trigger and the analog trigger.
inline constexpr int32_t kStartTriggerSignal = 20900;
inline constexpr int32_t kSourcePfi0 = 28100;
inline constexpr int32_t kSourceFirstChannel = 34400;
inline constexpr int32_t kSourceDefault = 11400;
inline constexpr int32_t kEdgeFalling = 18100;
inline constexpr int32_t kEdgeRising = 24100;
inline constexpr int32_t kEdgeDefault = 15900;
inline constexpr int32_t kAnalogTriggerOn = 27050;
inline constexpr int32_t kAnalogTriggerOff = 27010;
inline constexpr int32_t kAnalogAboveHigh = 11020;
inline constexpr int32_t kAnalogBelowLow = 12130;

// The analog trigger as armed: the driver's values, read as volts at start.
struct AnalogTrigger {
  int32_t low = 0;
  int32_t high = 0;
  int32_t mode = kAnalogAboveHigh;
  int32_t source = kSourcePfi0;
};

// A generation of the waveform group: what was loaded and when it started.
struct Generation {
  std::vector<int16_t> channels;
  std::vector<std::shared_ptr<const Playback>> playbacks;  // per channel
  int32_t iterations = 0;                                  // 0: until the group is ended
  std::optional<Nanos> startedAt;
};

// One simulated board: what it is, what it sees and what it is doing.
struct SimBoard {
  SimBoard(const BoardConfig& config, const Capabilities& caps);

  bool hasInput(int16_t channel) const { return channel >= 0 && channel < caps.numAIChannels; }
  bool hasOutput(int16_t channel) const {
    return caps.supportsAO && channel >= 0 && channel < caps.numAOChannels;
  }
  bool allowsGain(int16_t gain) const;
  // Volts of a code of the outputs.
  Quantiser outputQuantiser() const { return Quantiser(caps.outputResolution, 1.0); }
  // What starts an acquisition begun now, with the first channel at `firstGain`.
  TriggerPlan triggerPlan(int16_t firstGain) const;

  int32_t typeCode;
  Capabilities caps;
  OutputTimeline outputs;
  BoardSignals signals;

  // The start trigger's routing and the hardware start of DAQ_Config.
  int32_t startSource = kSourceDefault;
  int32_t startEdge = kEdgeDefault;
  bool hardwareStart = false;
  std::optional<AnalogTrigger> analog;

  std::vector<int16_t> scanChannels;
  std::vector<int16_t> scanGains;
  bool ringNext = false;  // DAQ_Ring_Config: the next start is double-buffered
  std::unique_ptr<Acquisition> acquisition;

  Generation loaded;  // startedAt empty until the group starts
  std::optional<Nanos> updatePeriod;
};

}  // namespace kx::sim
