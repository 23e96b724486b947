#include "engine/transfer_data.h"

#include <memory>

#include "automation/error.h"
#include "core/control_context.h"
#include "core/running.h"

namespace kx {

void AnalogIO::prepareRun() {
  // A waveform run yields to the host, which may ask for another run meanwhile; the
  // running one owns the driver and the face until it has ended.
  if (running_) {
    Raise(err::Busy,
          "An operation is in progress: wait for it to end, or cancel it, before starting "
          "another");
  }
  // The face's box is the truth for an operation: what the user typed counts even if
  // the box was never left.
  settings_.channelString = face_[FaceId::txtChanStr].text();
  ParseChannelString(settings_.channelString);
}

Variant AnalogIO::TransferData() {
  prepareRun();
  // A host that releases the control while the run yields must not destroy it under the
  // run: the run holds it, and it goes when the run has returned.
  const std::shared_ptr<AnalogIO> self = shared_from_this();
  const Running running(running_);
  ControlContext context(*this, runSettings());
  return kx::TransferData(context);
}

RunSettings AnalogIO::runSettings() {
  RunSettings s;
  static_cast<ControlSettings&>(s) = settings_;
  s.numAOChannels = devices_.numAOChannels();
  if (const auto record = activeRecord()) s.inputResolution = record->InputResolution;
  return s;
}

}  // namespace kx
