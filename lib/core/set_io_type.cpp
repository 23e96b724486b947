#include "automation/convert.h"
#include "core/analog_io.h"

namespace kx {

void AnalogIO::SetIOType(const Variant& v) {
  const auto converted = TryI4(v, locale());
  if (!converted) return;
  settings_.ioType = Clamped(PropertyId::IOType, *converted);
  const auto record = activeRecord();
  // Without a record to tell, the choice is offered whatever the function.
  const bool offerTrigger =
      !record || (TriggersPossible(record.get()) && settings_.ioFunction == 0);
  face_.showOperationType(settings_, BoxOf(PropertyId::IOType, settings_.ioType), offerTrigger);
  notify(PropertyId::IOType);
}

}  // namespace kx
