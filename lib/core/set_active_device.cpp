#include <string>

#include "automation/convert.h"
#include "automation/run_step.h"
#include "core/analog_io.h"

namespace kx {

void AnalogIO::SetActiveDevice(const Variant& v) {
  const int16_t n = TryI2(v, locale()).value_or(0);
  std::shared_ptr<KestrixDAQDevice> record;
  if (n >= 1 && n <= 16) {
    settings_.activeDevice = n;
    record = activeRecord();
  }
  if (record) {
    selectDevice(*record);
  } else {
    settings_.activeDevice = 0;
    face_.showText(BoxOf(PropertyId::ActiveDevice), "");
    auto devices = InstalledDevices();
    if (devices->Count() == 0) {
      face_.showNoBoards();
    } else if (auto first = ObjectAs<KestrixDAQDevice>(devices->At(1))) {
      settings_.activeDevice = first->Number;
      selectDevice(*first);
    }
  }
  notify(PropertyId::ActiveDevice);
}

}  // namespace kx
