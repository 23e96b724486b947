#include "engine/transfer_run.h"

namespace kx {

// Sets every analog output of the active board to 0 V. The loop runs one channel past
// the board's count, as the board's own output numbering is not relied on; statuses are
// not examined.
void AnalogIO::zeroOutputs() {
  for (int32_t c = 0; c <= numAOChannels_; ++c) {
    site_.driver().AO_VWrite(activeDevice_, static_cast<int16_t>(c), 0.0);
  }
}

}  // namespace kx
