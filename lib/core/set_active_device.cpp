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
    face_[BoxOf("ActiveDevice")].setText("");
    auto devices = InstalledDevices();
    if (devices->Count() == 0) {
      face_[FaceId::lblDevType].setCaption("No Data Acquisition Devices Installed");
    } else if (auto first = ObjectAs<KestrixDAQDevice>(devices->At(1))) {
      settings_.activeDevice = first->Number;
      selectDevice(*first);
    }
  }
  notify("ActiveDevice");
}

// The device spin button counts positions in InstalledDevices, so that the number it
// shows and the board it makes active are the same one however the boards are numbered.
void AnalogIO::selectDevice(KestrixDAQDevice& record) {
  auto devices = InstalledDevices();
  for (int32_t position = 1; position <= devices->Count(); ++position) {
    if (ObjectAs<KestrixDAQDevice>(devices->At(position)).get() != &record) continue;
    // A spin button whose range does not reach the position keeps its value.
    RunStep([&] { face_[FaceId::spnDevice].setValue(position); });
    break;
  }
  face_[BoxOf("ActiveDevice")].setText(ToText(Variant(settings_.activeDevice), locale()));
  // A count that a host made too large for 16 bits is not copied.
  if (auto ai = TryI2(Variant(record.NumAIChannels), locale())) numAIChannels_ = *ai;
  if (auto ao = TryI2(Variant(record.NumAOChannels), locale())) numAOChannels_ = *ao;
  PresentDevice(record);
}

}  // namespace kx
