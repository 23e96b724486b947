#include "sim/sim_board.h"

#include <algorithm>

#include "devices/allowed_gains.h"

namespace kx::sim {

namespace {

// The trigger value of the driver's scale as volts: PFI0 maps -10 V to +10 V onto the
// value range (0 to 4095 for a 16-bit board, 0 to 255 otherwise); a channel maps the
// same range divided by its gain, or -5 V to +5 V divided by it below 16 bits.
double TriggerVolts(int32_t value, bool onPfi0, int16_t bits, int16_t gain) {
  const double half = bits == 16 ? 2048.0 : 128.0;
  const double span = onPfi0 || bits == 16 ? 10.0 : 5.0;
  const double g = onPfi0 ? 1.0 : gain;
  return (value / half - 1.0) * span / g;
}

}  // namespace

SimBoard::SimBoard(const BoardConfig& config, const Capabilities& capabilities)
    : typeCode(config.typeCode),
      caps(capabilities),
      outputs(capabilities.supportsAO ? capabilities.numAOChannels : 0),
      signals(config, capabilities.numAIChannels, outputs) {}

bool SimBoard::allowsGain(int16_t gain) const {
  const auto gains = AllowedGains(caps.allowedAIGains);
  return std::find(gains.begin(), gains.end(), gain) != gains.end();
}

TriggerPlan SimBoard::triggerPlan(int16_t firstGain) const {
  TriggerPlan plan;
  if (analog) {
    plan.kind = TriggerPlan::Kind::Analog;
    plan.falling = analog->mode == kAnalogBelowLow;
    plan.onPfi0 = analog->source == kSourcePfi0;
    plan.level = TriggerVolts(plan.falling ? analog->low : analog->high, plan.onPfi0,
                              caps.inputResolution, firstGain);
  } else if (hardwareStart && startSource == kSourcePfi0) {
    plan.kind = TriggerPlan::Kind::Digital;
    plan.falling = startEdge != kEdgeRising;
  }
  return plan;
}

}  // namespace kx::sim
