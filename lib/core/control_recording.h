#pragma once

#include <memory>

#include "core/analog_io.h"
#include "core/control_context.h"
#include "core/running.h"
#include "engine/recorder.h"

namespace kx {

// A recording of the control, stepped by its host (AnalogIO::startRecording). For its
// length it holds what AnalogIO::record holds for its call: the control kept alive, the
// control marked busy (a second run is refused), and the run's context with the settings
// taken at its start. Every step comes from the control's own thread, as every call into
// the control does. Let go before finish(), it ends the recording as a stop
// (RecordingSession) before it lets the control go.
class ControlRecording {
 public:
  ControlRecording(const ControlRecording&) = delete;
  ControlRecording& operator=(const ControlRecording&) = delete;
  ~ControlRecording() = default;

  bool step() { return session_.step(); }
  RecordingVerdict finish() { return session_.finish(); }

 private:
  friend class AnalogIO;
  ControlRecording(std::shared_ptr<AnalogIO> control, const RecordingPlan& plan,
                   RecordingSink& sink);
  static RunSettings TakenSettings(AnalogIO& c);

  // Declared in the order they are taken; they are let go in the reverse one.
  std::shared_ptr<AnalogIO> control_;
  Running running_;
  ControlContext context_;
  RecordingSession session_;
};

}  // namespace kx
