#include "core/control_recording.h"

#include <utility>

namespace kx {

// The face's channel string is taken once the control is busy, then the settings.
RunSettings ControlRecording::TakenSettings(AnalogIO& c) {
  c.takeFaceChannelString();
  return c.runSettings();
}

ControlRecording::ControlRecording(std::shared_ptr<AnalogIO> control, const RecordingPlan& plan,
                                   RecordingSink& sink)
    : control_(std::move(control)),
      running_(control_->running_),
      context_(*control_, TakenSettings(*control_)),
      session_(context_, plan, sink) {}

}  // namespace kx
