#include "automation/convert.h"
#include "core/analog_io.h"

namespace kx {

void AnalogIO::SetShowErrors(const Variant& v) {
  const auto converted = TryI2(v, locale());
  if (!converted) return;
  settings_.showErrors = Clamped(PropertyId::ShowErrors, *converted);
  face_.showCheck(BoxOf(PropertyId::ShowErrors), settings_.showErrors);
  notify(PropertyId::ShowErrors);
}

void AnalogIO::SetWaitForTrigger(const Variant& v) {
  settings_.waitForTrigger = Clamped(PropertyId::WaitForTrigger, TryI2(v, locale()).value_or(0));
  const auto record = activeRecord();
  const bool frame = !record || (TriggersPossible(record.get()) && settings_.waitForTrigger == 1);
  face_.showWaitForTrigger(BoxOf(PropertyId::WaitForTrigger), settings_.waitForTrigger, frame,
                           InstalledDevices()->Count() != 0);
  notify(PropertyId::WaitForTrigger);
}

void AnalogIO::SetTriggerType(const Variant& v) {
  settings_.triggerType = Clamped(PropertyId::TriggerType, TryI2(v, locale()).value_or(0));
  face_.showTriggerType(BoxOf(PropertyId::TriggerType, settings_.triggerType),
                        settings_.triggerType == 1);
  notify(PropertyId::TriggerType);
}

void AnalogIO::SetTriggerSource(const Variant& v) {
  settings_.triggerSource = Clamped(PropertyId::TriggerSource, TryI4(v, locale()).value_or(0));
  face_.showChoice(BoxOf(PropertyId::TriggerSource, settings_.triggerSource));
  notify(PropertyId::TriggerSource);
}

void AnalogIO::SetTriggerEdge(const Variant& v) {
  settings_.triggerEdge = Clamped(PropertyId::TriggerEdge, TryI4(v, locale()).value_or(0));
  face_.showChoice(BoxOf(PropertyId::TriggerEdge, settings_.triggerEdge));
  notify(PropertyId::TriggerEdge);
}

}  // namespace kx
