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

  int16_t code(double volts) const {
    const double c = std::nearbyint(volts * codesPerVolt_);
    if (!(c >= low_)) return static_cast<int16_t>(std::isnan(c) ? 0.0 : low_);
    return static_cast<int16_t>(c > high_ ? high_ : c);
  }
  double volts(int16_t code) const { return code / codesPerVolt_; }

 private:
  double codesPerVolt_;
  double low_;
  double high_;
};

}  // namespace kx::sim
