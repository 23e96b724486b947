#include <cmath>

#include "board/demultiplex.h"
#include "board/scale_codes.h"
#include "board/status_codes.h"
#include "board/timebases.h"
#include "sim/fault_check.h"
#include "sim/sim_driver.h"

namespace kx::sim {

namespace {

// Whether `count` elements fit every buffer of a call.
bool Fits(int32_t count, size_t a, size_t b) {
  return count >= 1 && static_cast<size_t>(count) <= a && static_cast<size_t>(count) <= b;
}

}  // namespace

// volts = raw x 20 V / 2^resolution / gain, then x gainAdjust + offset.
int16_t SimDriver::DAQ_VScale(int16_t device, int16_t channel, int16_t gain, double gainAdjust,
                              double offset, int32_t count, std::span<const int16_t> raw,
                              std::span<double> volts) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return board::status::kNoBoard;
  if (!b->hasInput(channel)) return board::status::kBadChannel;
  if (!b->allowsGain(gain)) return board::status::kBadGain;
  if (!Fits(count, raw.size(), volts.size())) return board::status::kBadCount;
  const Quantiser q(b->caps.inputResolution, gain);
  ScaleCodes(raw, q.codesPerVolt(), gainAdjust, offset, volts.first(static_cast<size_t>(count)));
  return 0;
}

int16_t SimDriver::WFM_Scale(int16_t device, int16_t channel, int32_t count, double gain,
                             std::span<const double> volts, std::span<int16_t> raw) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return board::status::kNoBoard;
  if (!b->hasOutput(channel)) return board::status::kBadChannel;
  if (!Fits(count, raw.size(), volts.size())) return board::status::kBadCount;
  if (!std::isfinite(gain)) return board::status::kBadGain;
  const Quantiser q = b->outputQuantiser();
  for (size_t j = 0; j < static_cast<size_t>(count); ++j) raw[j] = q.code(volts[j] * gain);
  return 0;
}

int16_t SimDriver::DAQ_Rate(double rate, int16_t units, int16_t& timebase, int16_t& interval) {
  KX_SIM_FAULT();
  return board::RateClock(rate, units, timebase, interval);
}

int16_t SimDriver::WFM_Rate(double rate, int16_t units, int16_t& timebase, int32_t& interval) {
  KX_SIM_FAULT();
  return board::RateClock(rate, units, timebase, interval);
}

int16_t SimDriver::SCAN_Demux(std::span<int16_t> raw, int32_t totalCount, int16_t channelCount,
                              int16_t muxBoards) {
  KX_SIM_FAULT();
  if (muxBoards != 0) return board::status::kBadMode;
  if (channelCount < 1 || totalCount < 1 || static_cast<size_t>(totalCount) > raw.size() ||
      totalCount % channelCount != 0)
    return board::status::kBadCount;
  Demultiplex(raw.first(static_cast<size_t>(totalCount)), static_cast<size_t>(channelCount));
  return 0;
}

}  // namespace kx::sim
