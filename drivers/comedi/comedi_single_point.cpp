// Single readings and writings, and the conversions between volts and the board's codes.
#include <algorithm>
#include <cmath>

#include "comedi/comedi_driver.h"
#include "comedi/comedi_status.h"

namespace kx::comedi {

namespace {

// The test for at least 1 comes first, so a negative count is not cast to a huge size_t.
bool Fits(int32_t count, size_t a, size_t b) {
  return count >= 1 && static_cast<size_t>(count) <= a && static_cast<size_t>(count) <= b;
}

// Both ends belong to the range. A NaN fails both comparisons and so is held by no range.
bool Holds(const comedi_range& r, double volts) { return volts >= r.min && volts <= r.max; }

}  // namespace

// Takes one code from the board and converts it with the same range it was read in; any other
// range would give a wrong voltage. On failure volts is left as it was.
int16_t ComediDriver::AI_VRead(int16_t device, int16_t channel, int16_t gain, double& volts) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  unsigned range = 0;
  if ((s = inputRange(*b, channel, gain, range)) != 0) return s;
  const unsigned sub = static_cast<unsigned>(b->ai.index);
  lsampl_t data = 0;
  if (api_.dataRead(b->dev, sub, channel, range, b->aref, &data) < 0) return failed(*b);
  comedi_range* r = api_.range(b->dev, sub, channel, range);
  if (!r) return failed(*b);
  volts = comedi_to_phys(data, r, b->ai.maxdata);
  return 0;
}

int16_t ComediDriver::AO_VWrite(int16_t device, int16_t channel, double volts) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  unsigned range = 0;
  if ((s = outputRange(*b, channel, range)) != 0) return s;
  const unsigned sub = static_cast<unsigned>(b->ao.index);
  comedi_range* r = api_.range(b->dev, sub, channel, range);
  if (!r) return failed(*b);
  if (!Holds(*r, volts)) return board::status::kBadVoltage;
  const lsampl_t data = comedi_from_phys(volts, r, b->ao.maxdata);
  if (api_.dataWrite(b->dev, sub, channel, range, AREF_GROUND, data) < 0) return failed(*b);
  return 0;
}

int16_t ComediDriver::DAQ_VScale(int16_t device, int16_t channel, int16_t gain, double gainAdjust,
                                 double offset, int32_t count, std::span<const int16_t> raw,
                                 std::span<double> volts) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  unsigned range = 0;
  if ((s = inputRange(*b, channel, gain, range)) != 0) return s;
  if (!Fits(count, raw.size(), volts.size())) return board::status::kBadCount;
  comedi_range* r = api_.range(b->dev, static_cast<unsigned>(b->ai.index), channel, range);
  if (!r) return failed(*b);
  const int64_t half = b->ai.half();
  const int64_t top = b->ai.maxdata;
  for (size_t j = 0; j < static_cast<size_t>(count); ++j) {
    const int64_t code = std::clamp<int64_t>(raw[j] + half, 0, top);
    volts[j] = comedi_to_phys(static_cast<lsampl_t>(code), r, b->ai.maxdata) * gainAdjust + offset;
  }
  return 0;
}

// A voltage outside the output range is refused, its code clamped to the range's end.
int16_t ComediDriver::WFM_Scale(int16_t device, int16_t channel, int32_t count, double gain,
                                std::span<const double> volts, std::span<int16_t> raw) {
  int16_t s = 0;
  ComediBoard* b = board(device, s);
  if (!b) return s;
  unsigned range = 0;
  if ((s = outputRange(*b, channel, range)) != 0) return s;
  if (!Fits(count, raw.size(), volts.size())) return board::status::kBadCount;
  if (!std::isfinite(gain)) return board::status::kBadGain;
  if (b->ao.maxdata > 0xFFFF) return status::kRefused;
  comedi_range* r = api_.range(b->dev, static_cast<unsigned>(b->ao.index), channel, range);
  if (!r) return failed(*b);
  const int64_t half = b->ao.half();
  for (size_t j = 0; j < static_cast<size_t>(count); ++j) {
    const double v = volts[j] * gain;
    if (!Holds(*r, v)) s = board::status::kBadVoltage;
    const double clamped = std::isnan(v) ? 0.0 : std::clamp(v, r->min, r->max);
    raw[j] = static_cast<int16_t>(
        static_cast<int64_t>(comedi_from_phys(clamped, r, b->ao.maxdata)) - half);
  }
  return s;
}

}  // namespace kx::comedi
