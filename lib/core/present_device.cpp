#include <optional>

#include "automation/convert.h"
#include "automation/run_step.h"
#include "core/analog_io.h"

namespace kx {

// The device spin button counts positions in InstalledDevices, so that the number it
// shows and the board it makes active are the same one however the boards are numbered.
void AnalogIO::selectDevice(KestrixDAQDevice& record) {
  face_.showActiveDevice(BoxOf(PropertyId::ActiveDevice),
                         ToText(Variant(settings_.activeDevice), locale()),
                         devices_.positionOf(record));
  devices_.takeCounts(record, locale());
  PresentDevice(record);
}

// The device label and the gains come first: when a gain cannot be checked, the rest of
// the face is left as it was rather than made to describe a device whose gains it does
// not match.
void AnalogIO::PresentDevice(KestrixDAQDevice& r) {
  const bool checked = RunStep([&] {
    face_.showDeviceType(r.DevType);
    channels_.checkGains(activeRecord().get(), locale());
  });
  if (checked) face_.showDevice(PresentationOf(r), settings_.ioType, settings_.ioFunction);
}

// A repeated query meets a key it added before, and leaves the records as they were.
int32_t AnalogIO::QueryDevices() {
  Driver& driver = site_.driver();
  return devices_.query([&driver](int16_t n, int32_t& code) {
    return driver.Get_DAQ_Device_Info(n, kInfoDeviceTypeCode, code);
  });
}

}  // namespace kx
