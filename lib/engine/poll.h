#pragma once

#include <cstdint>
#include <functional>

#include "engine/transfer_run.h"

namespace kx {

// The polling loop of a waveform run: while `running` says the driver has not stopped
// and the last status is 0, one status query, then one yield to the user interface,
// then the cancel test. Returns true when the run was cancelled. The loop does not pause:
// the yield is where the host waits, if it waits at all.
using StatusQuery = std::function<int16_t(int16_t& stopped)>;
using StillRunning = bool (*)(int16_t stopped);
bool PollUntilStopped(TransferRun& run, const StatusQuery& query, StillRunning running);

}  // namespace kx
