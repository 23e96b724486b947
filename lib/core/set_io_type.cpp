/*
 * Converts a host's value for IOType, stores what Clamped returns and then makes the face agree.
 * Value 0 enables the voltage box and hides the waveform elements; any other value does the
 * reverse. The trigger choice is settled from the stored settings, so the store comes first.
 */
#include "automation/convert.h"
#include "core/analog_io.h"

namespace kx {

void AnalogIO::SetIOType(const Variant& v) {
  const auto converted = TryI4(v, locale());
  // A value that does not convert changes neither setting nor face, and notifies nobody.
  if (!converted) return;
  settings_.ioType = Clamped("IOType", *converted);

  constexpr FaceId kWaveformElements[] = {FaceId::lblRate, FaceId::txtRate, FaceId::lblNumSamples,
                                          FaceId::txtNumSamples};
  if (settings_.ioType == 0) {
    face_[BoxOf("IOType", settings_.ioType)].setValue(1);
    face_[FaceId::txtVoltage].setEnabled(true);
    for (FaceId id : kWaveformElements) face_[id].setVisible(false);
    face_.showTriggerChoice(false);
  } else {
    face_[BoxOf("IOType", settings_.ioType)].setValue(1);
    face_[FaceId::txtVoltage].setEnabled(false);
    for (FaceId id : kWaveformElements) face_[id].setVisible(true);
    const auto record = activeRecord();
    // Without a record to tell, the choice is offered whatever the function.
    face_.showTriggerChoice(!record ||
                            (TriggersPossible(record.get()) && settings_.ioFunction == 0));
  }
  notify("IOType");
}

}  // namespace kx
