#include "automation/convert.h"
#include "core/analog_io.h"

namespace kx {

void AnalogIO::SetIOFunction(const Variant& v) {
  const auto converted = TryI4(v, locale());
  if (!converted) return;
  ioFunction_ = *converted;
  if (ioFunction_ < 0 || ioFunction_ > 1) ioFunction_ = 0;
  const auto record = activeRecord();
  if (!record || record->SupportsAO.value == 0) ioFunction_ = 0;

  const Locale& loc = locale();
  if (ioFunction_ == 0) {
    face_[FaceId::cmdAqSend].setCaption("Acquire");
    face_[FaceId::optInput].setValue(1);
    face_[FaceId::lblAIGain].setVisible(true);
    face_[FaceId::txtAIGain].setEnabled(true);
    face_[FaceId::txtVoltage].setEnabled(true);
    showTriggerChoice(triggersPossible(record.get()));
    if (ioType_ == 1) {
      face_[FaceId::lblNumSamples].setVisible(true);
      face_[FaceId::txtVoltage].setEnabled(false);
      face_[FaceId::txtNumSamples].setText(ToText(Variant(numSamples_), loc));
      face_[FaceId::lblNumSamples].setCaption("Num. Samples");
    }
  } else {
    face_[FaceId::cmdAqSend].setCaption("Send");
    face_[FaceId::optOutput].setValue(1);
    face_[FaceId::txtAIGain].setEnabled(false);
    showTriggerChoice(false);
    if (ioType_ == 1) {
      face_[FaceId::txtVoltage].setEnabled(false);
      face_[FaceId::txtNumSamples].setText(ToText(Variant(numIterations_), loc));
      face_[FaceId::lblNumSamples].setCaption("Iterations");
    }
  }
  notify("IOFunction");
}

}  // namespace kx
