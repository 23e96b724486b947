#include "host/new_control.h"

#include "automation/property_bag.h"

namespace kx::host {

std::shared_ptr<AnalogIO> NewControl(Site& site) {
  std::shared_ptr<AnalogIO> control = AnalogIO::Create(site);
  control->ReadProperties(MemoryPropertyBag{});
  return control;
}

}  // namespace kx::host
