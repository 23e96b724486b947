#include "core/control_context.h"

namespace kx {

ControlContext::ControlContext(AnalogIO& control, RunSettings settings)
    : control_(control), settings_(std::move(settings)), channels_(control.Channels()) {
  // A stop asked for while nothing ran is not meant for this run.
  control_.site_.takeStopRequest();
}

void ControlContext::setStatus(std::string text) {
  written_ = text;
  control_.face_[FaceId::lblStatus].setCaption(std::move(text));
}

int32_t ControlContext::shownChannel() const { return control_.face_[FaceId::spnChan].value(); }

void ControlContext::setVoltageText(std::string text) {
  control_.face_[FaceId::txtVoltage].setText(std::move(text));
}

void ControlContext::enableSettings(bool enabled) {
  control_.face_[FaceId::cmdAqSend].setEnabled(enabled);
  control_.face_[FaceId::Frame1].setEnabled(enabled);
}

void ControlContext::bringToFront(FaceButton button) {
  const FaceId id = button == FaceButton::AqSend ? FaceId::cmdAqSend : FaceId::cmdCancel;
  control_.face_.form().bringToFront(control_.face_[id]);
}

void ControlContext::fire(EngineEvent event) {
  control_.events_.fire(event == EngineEvent::DataAcquired ? 1 : 2);
}

// The host's stop takes the Cancel button's path: it sets the control's flag.
bool ControlContext::cancelRequested() {
  if (control_.site_.takeStopRequest()) control_.face_.requestCancel();
  return control_.face_.cancelRequested();
}

}  // namespace kx
