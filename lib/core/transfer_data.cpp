#include "engine/transfer_data.h"

#include <memory>
#include <optional>
#include <string>

#include "automation/error.h"
#include "core/control_context.h"
#include "core/running.h"

namespace kx {

void AnalogIO::refuseWhileRunning() const {
  // A waveform run yields to the host, which may ask for another run meanwhile; the
  // running one owns the driver and the face until it has ended.
  if (running_) {
    Raise(err::Busy,
          "An operation is in progress: wait for it to end, or cancel it, before starting "
          "another");
  }
}

Variant AnalogIO::TransferData() {
  refuseWhileRunning();
  // A host that releases the control while the run yields must not destroy it under the
  // run: the run holds it, and it goes when the run has returned.
  const std::shared_ptr<AnalogIO> self = shared_from_this();
  const Running running(running_);
  site_.operationStarted();
  std::optional<ControlContext> context;
  const auto written = [&context]() -> std::optional<std::string> {
    return context ? context->statusWritten() : std::nullopt;
  };
  Variant result;
  try {
    takeFaceChannelString();
    context.emplace(*this, runSettings());
    result = kx::TransferData(*context);
  } catch (...) {
    site_.operationEnded(std::nullopt, written());
    throw;
  }
  site_.operationEnded(result, written());
  return result;
}

RunSettings AnalogIO::runSettings() {
  RunSettings s;
  static_cast<ControlSettings&>(s) = settings_;
  s.numAOChannels = devices_.numAOChannels();
  if (const auto record = activeRecord()) s.inputResolution = record->InputResolution;
  return s;
}

}  // namespace kx
