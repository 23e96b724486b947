/*
 * Builds a configuration of two boards: one with six driven inputs and a 10 Hz PFI0, and one with
 * no inputs and a silent PFI0.
 */
#include "sim/sim_config.h"

namespace kx::sim {

namespace {

// Offset and phase are zero, so the periodic shapes begin a period at board time 0; noise ignores
// the frequency.
InputConfig Wave(int16_t channel, SignalKind kind, double amplitude, double frequency) {
  return InputConfig{channel, SignalConfig{kind, amplitude, 0.0, frequency, 0.0, 0}};
}

InputConfig Loopback(int16_t channel, int16_t output) {
  SignalConfig signal;
  signal.kind = SignalKind::Loopback;
  signal.output = output;
  return InputConfig{channel, signal};
}

}  // namespace

// The values below are the ones the README lists; change both together.
SimConfig DefaultConfig() {
  BoardConfig mio{1, 206, {}, Pfi0Config{10.0, 5.0}};
  mio.inputs = {
      Wave(0, SignalKind::Sine, 5.0, 10.0),
      Wave(1, SignalKind::Square, 2.0, 25.0),
      Wave(2, SignalKind::Triangle, 8.0, 5.0),
      Wave(3, SignalKind::Noise, 0.5, 0.0),
      Loopback(14, 0),
      Loopback(15, 1),
  };
  BoardConfig ao{2, 263, {}, Pfi0Config{0.0, 5.0}};
  SimConfig config;
  config.boards = {mio, ao};
  return config;
}

}  // namespace kx::sim
