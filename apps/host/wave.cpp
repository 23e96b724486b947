/*
 * Turns colon-separated text into a checked wave description and computes voltage samples from it.
 * ParseWave splits the text, reads its numbers by the C locale's rules and refuses a bad part
 * through BadWave, which does not return. WaveSamples then takes each sample's phase from its
 * index and scales the value Shape gives for it.
 */
#include "host/wave.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "automation/convert.h"
#include "host/exit_status.h"

namespace kx::host {

namespace {

std::vector<std::string> SplitColons(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t colon = text.find(':', start);
    // At the last part colon is npos, and the huge count this gives is cut by substr to the rest
    // of the text. Empty parts are kept, so "sine::2" has three parts and fails later as a number.
    parts.push_back(text.substr(start, colon - start));
    if (colon == std::string::npos) return parts;
    start = colon + 1;
  }
}

[[noreturn]] void BadWave(const std::string& text, const std::string& why) {
  throw UsageError("--wave " + text + ": " + why + "; write " + kWaveForm +
                   ", e.g. --wave sine:50:2.5");
}

double Number(const std::string& part, const std::string& wave) {
  const std::optional<double> v = ParseNumber(part, Locale::C());
  if (!v || !std::isfinite(*v)) BadWave(wave, "'" + part + "' is no number");
  return *v;
}

// The shape at `phase`, a fraction of one period in [0, 1).
double Shape(WaveSpec::Shape shape, double phase) {
  switch (shape) {
    case WaveSpec::Shape::Sine:
      return std::sin(2.0 * std::numbers::pi * phase);
    case WaveSpec::Shape::Square:
      return phase < 0.5 ? 1.0 : -1.0;
    case WaveSpec::Shape::Triangle:
      // Rises to 1 at phase 0.25, falls through 0 at 0.5 to -1 at 0.75 and climbs back to 0. Phase
      // 0.6 gives 2 - 2.4 = -0.4.
      if (phase < 0.25) return 4.0 * phase;
      if (phase < 0.75) return 2.0 - 4.0 * phase;
      return 4.0 * phase - 4.0;
  }
  return 0.0;
}

}  // namespace

WaveSpec ParseWave(const std::string& text) {
  const std::vector<std::string> parts = SplitColons(text);
  if (parts.size() < 3 || parts.size() > 4) BadWave(text, "it needs three or four parts");
  WaveSpec wave;
  if (parts[0] == "sine") {
    wave.shape = WaveSpec::Shape::Sine;
  } else if (parts[0] == "square") {
    wave.shape = WaveSpec::Shape::Square;
  } else if (parts[0] == "triangle") {
    wave.shape = WaveSpec::Shape::Triangle;
  } else {
    BadWave(text, "'" + parts[0] + "' is no shape");
  }
  wave.frequency = Number(parts[1], text);
  if (wave.frequency <= 0) BadWave(text, "the frequency must be above 0");
  wave.amplitude = Number(parts[2], text);
  if (parts.size() == 4) wave.offset = Number(parts[3], text);
  return wave;
}

std::vector<double> WaveSamples(const WaveSpec& wave, int32_t count, double rate) {
  // A negative count gives no samples.
  std::vector<double> samples(static_cast<size_t>(std::max(count, 0)));
  for (size_t i = 0; i < samples.size(); ++i) {
    // Computed from the index rather than summed up, so rounding errors do not pile up. At 50 Hz
    // and 1000 samples a second, sample 25 is at 1.25 cycles, which is phase 0.25.
    const double cycles = wave.frequency * static_cast<double>(i) / rate;
    samples[i] = wave.offset + wave.amplitude * Shape(wave.shape, cycles - std::floor(cycles));
  }
  return samples;
}

}  // namespace kx::host
