/*
 * Queries driver status under run.status, so a start that failed makes no query and returns false.
 */
#include "engine/poll.h"

namespace kx {

bool PollUntilStopped(TransferRun& run, const StatusQuery& query, StillRunning running) {
  int16_t stopped = 0;
  while (running(stopped) && run.status == 0) {
    run.status = query(stopped);
    run.ctx.yield();
    if (run.ctx.cancelRequested()) return true;
  }
  return false;
}

}  // namespace kx
