#include "automation/convert.h"
#include "core/analog_io.h"

namespace kx {

void AnalogIO::SetIOType(const Variant& v) {
  const auto converted = TryI4(v, locale());
  if (!converted) return;
  ioType_ = *converted;
  if (ioType_ < 0 || ioType_ > 1) ioType_ = 0;

  constexpr FaceId kWaveformElements[] = {FaceId::lblRate, FaceId::txtRate, FaceId::lblNumSamples,
                                          FaceId::txtNumSamples};
  if (ioType_ == 0) {
    face_[FaceId::optPoint].setValue(1);
    face_[FaceId::txtVoltage].setEnabled(true);
    for (FaceId id : kWaveformElements) face_[id].setVisible(false);
    showTriggerChoice(false);
  } else {
    face_[FaceId::optWaveform].setValue(1);
    face_[FaceId::txtVoltage].setEnabled(false);
    for (FaceId id : kWaveformElements) face_[id].setVisible(true);
    const auto record = activeRecord();
    // Without a record to tell, the choice is offered whatever the function.
    showTriggerChoice(!record || (triggersPossible(record.get()) && ioFunction_ == 0));
  }
  notify("IOType");
}

}  // namespace kx
