#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kx::host {

// A waveform to send, as --wave writes it: SHAPE:FREQUENCY:AMPLITUDE[:OFFSET].
struct WaveSpec {
  enum class Shape { Sine, Square, Triangle };
  Shape shape = Shape::Sine;
  double frequency = 0.0;  // hertz
  double amplitude = 0.0;  // volts
  double offset = 0.0;     // volts
};

// What --wave accepts, for help texts and messages.
inline constexpr const char* kWaveForm = "sine|square|triangle:FREQUENCY:AMPLITUDE[:OFFSET]";

// Raises UsageError saying what to write for a text that is no wave.
WaveSpec ParseWave(const std::string& text);

// `count` samples of the wave taken `rate` times a second, from its phase 0: the sine and
// the triangle start at the offset rising, the square high.
std::vector<double> WaveSamples(const WaveSpec& wave, int32_t count, double rate);

}  // namespace kx::host
