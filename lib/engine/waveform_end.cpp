/*
 * Finishes a waveform run, either consuming a pending cancel or moving the volts into the channel
 * record.
 */
#include "engine/waveform_end.h"

#include <utility>

namespace kx {

bool TakeCancel(TransferRun& run) {
  if (!run.ctx.cancelRequested()) return false;
  // Without this, the same request would also cancel a later run.
  run.ctx.clearCancelRequest();
  run.ctx.setStatus("Data transfer aborted");
  return true;
}

void StoreWaveform(KestrixDAQChannel& record, DoubleBuffer volts, double deltaT) {
  record.Data = Variant::Nothing();
  record.Data = Variant(DoubleArray{0, std::move(volts)});
  record.DeltaT = Variant(deltaT);
}

}  // namespace kx
