#include "core/analog_io.h"

#include <string>

#include "automation/error.h"

namespace kx {

AnalogIO::AnalogIO(Site& site) : site_(site), face_(*this), events_(EventInterface()) {}

std::shared_ptr<AnalogIO> AnalogIO::Create(Site& site) {
  std::shared_ptr<AnalogIO> control(new AnalogIO(site));
  control->Initialize();
  control->initialized_ = true;
  control->Resize();
  return control;
}

AnalogIO::~AnalogIO() {
  // A control whose creation failed never ran its initialisation, so it has nothing
  // to terminate.
  if (initialized_) Terminate();
}

std::shared_ptr<Collection> AnalogIO::Channels() { return channels_.collection(); }

std::shared_ptr<Collection> AnalogIO::InstalledDevices() { return devices_.installed(); }

std::shared_ptr<KestrixDAQDevice> AnalogIO::activeRecord() {
  return devices_.record(settings_.activeDevice);
}

// The face's handlers set a property by the same setter as a host's put.
void AnalogIO::set(PropertyId property, const Variant& value) {
  (this->*Row(property).setter)(value);
}

void AnalogIO::requestSize(int32_t, int32_t) { Resize(); }

}  // namespace kx
