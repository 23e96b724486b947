#pragma once

#include "automation/double_buffer.h"
#include "devices/records.h"
#include "engine/transfer_run.h"

namespace kx {

// The cancelled end of a waveform run: the flag is cleared and the status line says so.
// Returns whether the run was cancelled.
bool TakeCancel(TransferRun& run);

// Stores an acquired or generated block in a record: its previous Data is released
// first, and the array, built once, moves in.
void StoreWaveform(KestrixDAQChannel& record, DoubleBuffer volts, double deltaT);

}  // namespace kx
