#include <memory>

#include "core/control_recording.h"

namespace kx {

// A recording runs as a waveform run does: one at a time, the control held while it
// yields, its settings taken once at its start.
std::unique_ptr<ControlRecording> AnalogIO::startRecording(const RecordingPlan& plan,
                                                           RecordingSink& sink) {
  refuseWhileRunning();
  return std::unique_ptr<ControlRecording>(new ControlRecording(shared_from_this(), plan, sink));
}

RecordingVerdict AnalogIO::record(const RecordingPlan& plan, RecordingSink& sink) {
  const std::unique_ptr<ControlRecording> recording = startRecording(plan, sink);
  while (recording->step()) {
  }
  return recording->finish();
}

}  // namespace kx
