/*
 * Switches the control between acquiring and sending, and rearranges the face to match the
 * function and the operation type already stored.
 */
#include "automation/convert.h"
#include "core/analog_io.h"

namespace kx {

void AnalogIO::SetIOFunction(const Variant& v) {
  const auto converted = TryI4(v, locale());
  if (!converted) return;
  settings_.ioFunction = Clamped("IOFunction", *converted);
  const auto record = activeRecord();
  // Sending needs an active device with analog output. Without one, a request for 1 is stored as
  // 0, and the face below follows the stored value.
  if (!record || record->SupportsAO.value == 0) settings_.ioFunction = 0;

  const Locale& loc = locale();
  if (settings_.ioFunction == 0) {
    face_[FaceId::cmdAqSend].setCaption("Acquire");
    face_[BoxOf("IOFunction", settings_.ioFunction)].setValue(1);
    face_[FaceId::lblAIGain].setVisible(true);
    face_[FaceId::txtAIGain].setEnabled(true);
    face_[FaceId::txtVoltage].setEnabled(true);
    face_.showTriggerChoice(TriggersPossible(record.get()));
    // In waveform mode the voltage box is disabled again, and the shared count box shows samples
    // here but iterations in the send branch, each with its own caption.
    if (settings_.ioType == 1) {
      face_[FaceId::lblNumSamples].setVisible(true);
      face_[FaceId::txtVoltage].setEnabled(false);
      face_[FaceId::txtNumSamples].setText(ToText(Variant(settings_.numSamples), loc));
      face_[FaceId::lblNumSamples].setCaption("Num. Samples");
    }
  } else {
    face_[FaceId::cmdAqSend].setCaption("Send");
    face_[BoxOf("IOFunction", settings_.ioFunction)].setValue(1);
    face_[FaceId::txtAIGain].setEnabled(false);
    face_.showTriggerChoice(false);
    if (settings_.ioType == 1) {
      face_[FaceId::txtVoltage].setEnabled(false);
      face_[FaceId::txtNumSamples].setText(ToText(Variant(settings_.numIterations), loc));
      face_[FaceId::lblNumSamples].setCaption("Iterations");
    }
  }
  notify("IOFunction");
}

}  // namespace kx
