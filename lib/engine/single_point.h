#pragma once

#include "engine/transfer_run.h"

namespace kx {

// One reading per channel record, stored in its Data; the face shows the reading of the
// channel it shows.
void AcquireSinglePoint(TransferRun& run);
// One voltage per channel record, after every output of the board has returned to 0 V.
void SendSinglePoint(TransferRun& run);

}  // namespace kx
