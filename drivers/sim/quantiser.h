#pragma once

#include <cmath>
#include <cstdint>

namespace kx::sim {

// A converter of `bits` over the bipolar range of +/-10 V divided by the gain: codes
// from -2^(bits-1) to 2^(bits-1) - 1, one code worth 20 V / 2^bits / gain. Values
// beyond the range clip to its end codes.
class Quantiser {
 public:
  Quantiser(int16_t bits, double gain)
      : codesPerVolt_(std::ldexp(1.0, bits) / 20.0 * gain),
        low_(-std::ldexp(1.0, bits - 1)),
        high_(std::ldexp(1.0, bits - 1) - 1.0) {}

  // Rounds half to even by the addition of 1.5 x 2^52, which leaves no fraction bits
  // (exact for the magnitudes that can reach the range; beyond it the result clips
  // anyway): a library call per sample would cost more than the rest of the sample.
  int16_t code(double volts) const {
    const double x = volts * codesPerVolt_;
    if (!(x >= low_)) return static_cast<int16_t>(std::isnan(x) ? 0.0 : low_);
    if (x > high_) return static_cast<int16_t>(high_);
    constexpr double kRound = 6755399441055744.0;
    return static_cast<int16_t>((x + kRound) - kRound);
  }
  double volts(int16_t code) const { return code / codesPerVolt_; }
  double codesPerVolt() const { return codesPerVolt_; }
  // The end codes, as doubles.
  double lowest() const { return low_; }
  double highest() const { return high_; }

 private:
  double codesPerVolt_;
  double low_;
  double high_;
};

}  // namespace kx::sim
