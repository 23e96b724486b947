// The scripted driver's double-buffered acquisition: every half is ready after the
// scripted number of polls, and an overrun comes when the script says.
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "script/script_driver.h"

namespace kx {

namespace {

// The ramp of the start calls, continued: sample g of the run holds g modulo 32768.
void FillRampFrom(int64_t first, std::span<int16_t> out) {
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>((first + static_cast<int64_t>(i)) % 32768);
}

}  // namespace

void ScriptDriver::overrunAfter(int32_t halves) {
  if (halves < 0) throw std::invalid_argument("the number of halves must not be negative");
  overrunAfter_ = halves;
}

bool ScriptDriver::RingFits(int32_t count, int32_t k) {
  return count > 0 && k > 0 && count % (2 * k) == 0;
}

void ScriptDriver::startRing(int32_t count) {
  ring_ = ringNext_ ? Ring{true, count / 2, 0, 0} : Ring{};
}

bool ScriptDriver::overrun() const { return overrunAfter_ && ring_.taken >= *overrunAfter_; }

int16_t ScriptDriver::RingProgress(int16_t& stopped, int32_t& retrieved) const {
  stopped = overrun() ? 1 : 0;
  retrieved = static_cast<int32_t>(
      std::min<int64_t>(ring_.taken * ring_.half, std::numeric_limits<int32_t>::max()));
  return 0;
}

int16_t ScriptDriver::DAQ_Ring_Config(int16_t, int16_t onOff) {
  if (int16_t status = failures_.Next("DAQ_Ring_Config")) return status;
  ringNext_ = onOff != 0;
  return 0;
}

int16_t ScriptDriver::DAQ_Ring_Check(int16_t, int16_t& ready, int16_t& stopped) {
  if (int16_t status = failures_.Next("DAQ_Ring_Check")) return status;
  ready = 0;
  stopped = ring_.running ? 0 : 1;
  if (!ring_.running) return 0;
  if (overrun()) {
    stopped = 1;
    return kRingOverrunStatus;
  }
  if (ring_.polls < polls_) ++ring_.polls;
  ready = ring_.polls >= polls_ ? 1 : 0;
  return 0;
}

int16_t ScriptDriver::DAQ_Ring_Transfer(int16_t, std::span<int16_t> buffer, int32_t count,
                                        int32_t& points, int16_t& stopped) {
  if (int16_t status = failures_.Next("DAQ_Ring_Transfer")) return status;
  points = 0;
  stopped = ring_.running ? 0 : 1;
  if (!ring_.running) return 0;
  if (overrun()) {
    stopped = 1;
    return kRingOverrunStatus;
  }
  if (count < ring_.half || buffer.size() < static_cast<size_t>(ring_.half)) return kBadCountStatus;
  if (ring_.polls < polls_) return 0;
  FillRampFrom(ring_.taken * ring_.half, buffer.first(static_cast<size_t>(ring_.half)));
  points = ring_.half;
  ++ring_.taken;
  ring_.polls = 0;
  return 0;
}

}  // namespace kx
