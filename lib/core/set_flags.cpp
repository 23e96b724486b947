/*
 * Setters for the 0-or-1 settings: each converts the value, clamps it through the property table,
 * updates the face from the stored result and then notifies.
 */
#include "automation/convert.h"
#include "core/analog_io.h"

namespace kx {

// A value that cannot be converted leaves this setting alone and sends no notification, whereas
// the other setters here treat it as 0.
void AnalogIO::SetShowErrors(const Variant& v) {
  const auto converted = TryI2(v, locale());
  if (!converted) return;
  settings_.showErrors = Clamped("ShowErrors", *converted);
  face_[BoxOf("ShowErrors")].setValue(settings_.showErrors);
  notify("ShowErrors");
}

void AnalogIO::SetWaitForTrigger(const Variant& v) {
  settings_.waitForTrigger = Clamped("WaitForTrigger", TryI2(v, locale()).value_or(0));
  face_[BoxOf("WaitForTrigger")].setValue(settings_.waitForTrigger);
  const auto record = activeRecord();
  tk::Element& params = face_[FaceId::frmTriggerParams];
  // With no active record the parameters are shown at first, and the next check hides them again
  // if no device is installed at all.
  params.setVisible(!record || (TriggersPossible(record.get()) && settings_.waitForTrigger == 1));
  if (InstalledDevices()->Count() == 0) params.setVisible(false);
  notify("WaitForTrigger");
}

void AnalogIO::SetTriggerType(const Variant& v) {
  settings_.triggerType = Clamped("TriggerType", TryI2(v, locale()).value_or(0));
  const bool analog = settings_.triggerType == 1;
  face_[BoxOf("TriggerType", settings_.triggerType)].setValue(1);
  // The PFI0 button is left out because it stays usable with a digital trigger; these four are
  // enabled for an analog one only.
  for (FaceId id :
       {FaceId::optAIChannel, FaceId::optRising, FaceId::optFalling, FaceId::txtTrigLevel}) {
    face_[id].setEnabled(analog);
  }
  notify("TriggerType");
}

void AnalogIO::SetTriggerSource(const Variant& v) {
  settings_.triggerSource = Clamped("TriggerSource", TryI4(v, locale()).value_or(0));
  face_[BoxOf("TriggerSource", settings_.triggerSource)].setValue(1);
  notify("TriggerSource");
}

void AnalogIO::SetTriggerEdge(const Variant& v) {
  settings_.triggerEdge = Clamped("TriggerEdge", TryI4(v, locale()).value_or(0));
  face_[BoxOf("TriggerEdge", settings_.triggerEdge)].setValue(1);
  notify("TriggerEdge");
}

}  // namespace kx
