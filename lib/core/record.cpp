#include <memory>

#include "core/control_context.h"
#include "core/running.h"

namespace kx {

// A recording runs as a waveform run does: one at a time, the control held while it
// yields, its settings taken once at its start.
RecordingVerdict AnalogIO::record(const RecordingPlan& plan, RecordingSink& sink) {
  refuseWhileRunning();
  const std::shared_ptr<AnalogIO> self = shared_from_this();
  const Running running(running_);
  takeFaceChannelString();
  ControlContext context(*this, runSettings());
  return Record(context, plan, sink);
}

}  // namespace kx
