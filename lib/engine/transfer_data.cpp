/*
 * Picks the operation from ioType and ioFunction. With ioType 0, a nonzero ioFunction sends; with
 * ioType 1, a value other than 0 or 1 does nothing and returns 0.
 */
#include "engine/transfer_data.h"

#include "engine/single_point.h"
#include "engine/transfer_run.h"
#include "engine/waveform.h"

namespace kx {

Variant TransferData(EngineContext& context) {
  TransferRun run(context);
  const RunSettings& s = context.settings();
  if (s.ioType == 0 && s.ioFunction == 0) {
    AcquireSinglePoint(run);
  } else if (s.ioType == 0) {
    SendSinglePoint(run);
  } else if (s.ioType == 1 && s.ioFunction == 0) {
    AcquireWaveform(run);
  } else if (s.ioType == 1 && s.ioFunction == 1) {
    GenerateWaveform(run);
  }
  return run.result;
}

}  // namespace kx
