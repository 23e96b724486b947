#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kx::sim {

// What an analog input channel sees.
enum class SignalKind { Dc, Sine, Square, Triangle, Noise, Loopback };

// One input's signal: offset + amplitude x shape(frequency x t + phase / 360). Noise is
// Gaussian with the amplitude as standard deviation; DC is the offset alone; a loopback
// reads the output channel `output` of the same board at the same instant.
struct SignalConfig {
  SignalKind kind = SignalKind::Dc;
  double amplitude = 0.0;  // volts
  double offset = 0.0;     // volts
  double frequency = 0.0;  // hertz
  double phase = 0.0;      // degrees
  int16_t output = 0;      // loopback source
};

struct InputConfig {
  int16_t channel = 0;
  SignalConfig signal;
};

// The PFI0 line: a square wave of `frequency` hertz (high for the first half of each
// period) or, at frequency 0, silent (low). Its analog value, seen by an analog trigger
// on PFI0, is `level` volts while high and 0 V while low.
struct Pfi0Config {
  double frequency = 0.0;
  double level = 5.0;
};

struct BoardConfig {
  int16_t device = 0;               // 1 to 16
  int32_t typeCode = 0;             // a code of the device catalog
  std::vector<InputConfig> inputs;  // channels not listed read 0 V
  Pfi0Config pfi0;
};

// A fault: `operation` returns `status` after `after` good calls, for `count` calls
// (all that follow when not given).
struct FaultConfig {
  std::string operation;
  int16_t status = 0;
  int32_t after = 0;
  std::optional<int32_t> count;
};

enum class ClockMode { RealTime, VirtualTime };

struct SimConfig {
  std::vector<BoardConfig> boards;
  ClockMode clock = ClockMode::RealTime;
  // In virtual time, the samples (or points) that each DAQ_Check (WFM_Check) advances.
  int32_t samplesPerCheck = 1000;
  // In virtual time, the samples that a double-buffered acquisition's board gains on its
  // reader at each half the reader copies out: 0 keeps pace with the reader, and any
  // other number brings the board round to an uncopied half, an overrun, once the reader
  // has taken more than half / ringRunAhead halves.
  int32_t ringRunAhead = 0;
  std::vector<FaultConfig> faults;
};

// The configuration a user meets first: device 1 a PCI-MIO-16E-4 with a signal on each
// of inputs 0 to 3, inputs 14 and 15 looped back from outputs 0 and 1, a 10 Hz square
// wave on PFI0; device 2 a PCI-6713; real time.
SimConfig DefaultConfig();

}  // namespace kx::sim
