#include "automation/error.h"
#include "engine/transfer_run.h"

namespace kx {

Variant AnalogIO::TransferData() {
  TransferRun run;
  // The face's box is the truth for an operation: what the user typed counts even if
  // the box was never left.
  channelString_ = face_[FaceId::txtChanStr].text();
  ParseChannelString(channelString_);
  if (ioType_ == 0 && ioFunction_ == 0) {
    acquireSinglePoint(run);
  } else if (ioType_ == 0) {
    sendSinglePoint(run);
  } else if (ioType_ == 1 && ioFunction_ == 0) {
    Raise(err::NotAvailable, "Waveform acquisition is not available yet");
  } else if (ioType_ == 1 && ioFunction_ == 1) {
    Raise(err::NotAvailable, "Waveform generation is not available yet");
  }
  return run.result;
}

}  // namespace kx
