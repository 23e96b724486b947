#include "core/analog_io.h"

#include <string>

#include "automation/error.h"

namespace kx {

AnalogIO::AnalogIO(Site& site) : site_(site), events_(EventInterface()) { wireFace(); }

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

std::shared_ptr<Collection> AnalogIO::Channels() {
  if (!channels_) channels_ = Collection::Create();
  return channels_;
}

std::shared_ptr<Collection> AnalogIO::InstalledDevices() {
  if (!installedDevices_) installedDevices_ = Collection::Create();
  return installedDevices_;
}

std::shared_ptr<KestrixDAQDevice> AnalogIO::activeRecord() {
  const Variant* entry = InstalledDevices()->FindKey(std::to_string(settings_.activeDevice));
  return entry ? ObjectAs<KestrixDAQDevice>(*entry) : nullptr;
}

void AnalogIO::requestSize(int32_t, int32_t) { Resize(); }

}  // namespace kx
