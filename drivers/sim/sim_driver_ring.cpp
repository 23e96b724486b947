// The simulated board's double-buffered acquisition.
#include "sim/fault_check.h"
#include "sim/sim_driver.h"
#include "sim/status_codes.h"

namespace kx::sim {

int16_t SimDriver::DAQ_Ring_Config(int16_t device, int16_t onOff) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return status::kNoBoard;
  return onOff == 0 ? 0 : status::kBadMode;
}

int16_t SimDriver::DAQ_Ring_Check(int16_t device, int16_t& ready, int16_t& stopped) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return status::kNoBoard;
  ready = 0;
  stopped = 1;
  return status::kNoRing;
}

int16_t SimDriver::DAQ_Ring_Transfer(int16_t device, std::span<int16_t>, int32_t, int32_t& points,
                                     int16_t& stopped) {
  KX_SIM_FAULT();
  SimBoard* b = board(device);
  if (!b) return status::kNoBoard;
  points = 0;
  stopped = 1;
  return status::kNoRing;
}

}  // namespace kx::sim
