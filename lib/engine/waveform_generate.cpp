#include "automation/error.h"
#include "engine/waveform.h"

namespace kx {

void GenerateWaveform(TransferRun&) {
  Raise(err::NotAvailable, "Waveform generation is not available yet");
}

}  // namespace kx
