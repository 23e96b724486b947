/*
 * Hands a driver status to the driver's error handler, zero included, unless showErrors is 0 or
 * less.
 */
#include "engine/transfer_run.h"

namespace kx {

void TransferRun::report(int16_t callStatus, std::string_view callName) {
  if (settings().showErrors <= 0) return;
  tolerant = true;
  driver().NIDAQErrorHandler(callStatus, callName, 0);
}

}  // namespace kx
