#pragma once

#include "engine/transfer_run.h"

namespace kx {

// A block of samples per channel record, stored in its Data, from one channel or a scan
// of several, optionally after a trigger.
void AcquireWaveform(TransferRun& run);
// The array of the first channel record sent to its output channel.
void GenerateWaveform(TransferRun& run);

}  // namespace kx
