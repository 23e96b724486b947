/*
 * Zeroes outputs in a loop whose 32-bit counter still ends at outputCount 32767.
 */
#include "engine/zero_outputs.h"

namespace kx {

void ZeroOutputs(Driver& driver, int16_t device, int16_t outputCount) {
  for (int32_t c = 0; c <= outputCount; ++c) {
    driver.AO_VWrite(device, static_cast<int16_t>(c), 0.0);
  }
}

}  // namespace kx
