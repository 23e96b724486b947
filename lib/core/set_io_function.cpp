#include "automation/convert.h"
#include "core/analog_io.h"

namespace kx {

void AnalogIO::SetIOFunction(const Variant& v) {
  const auto converted = TryI4(v, locale());
  if (!converted) return;
  settings_.ioFunction = Clamped(PropertyId::IOFunction, *converted);
  const auto record = activeRecord();
  if (!record || record->SupportsAO.value == 0) settings_.ioFunction = 0;
  face_.showFunction(settings_, BoxOf(PropertyId::IOFunction, settings_.ioFunction),
                     TriggersPossible(record.get()));
  notify(PropertyId::IOFunction);
}

}  // namespace kx
