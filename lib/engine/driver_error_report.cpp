#include "engine/transfer_run.h"

namespace kx {

// Every path of the engine reports its driver calls here. The report never changes the
// run beyond switching it to tolerant mode: the error dialog has told the user.
void AnalogIO::reportDriverError(TransferRun& run, int16_t status, std::string_view callName) {
  if (showErrors_ <= 0) return;
  run.tolerant = true;
  site_.driver().NIDAQErrorHandler(status, callName, 0);
}

}  // namespace kx
