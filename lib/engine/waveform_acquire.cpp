#include "automation/error.h"
#include "engine/waveform.h"

namespace kx {

void AcquireWaveform(TransferRun&) {
  Raise(err::NotAvailable, "Waveform acquisition is not available yet");
}

}  // namespace kx
