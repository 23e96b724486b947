#include <cstdint>
#include <memory>
#include <string>

#include "automation/collection.h"
#include "automation/convert.h"
#include "automation/run_step.h"
#include "core/analog_io.h"
#include "devices/records.h"

namespace kx {

// Each box is set on its own: a Data that holds an array cannot be rounded, and the
// voltage box then keeps what it showed.
void AnalogIO::showChannel(const KestrixDAQChannel& channel) {
  RunStep([&] { face_[FaceId::txtChan].setText(ToText(channel.Number, locale())); });
  RunStep([&] { face_[FaceId::txtVoltage].setText(FaceNumberText(channel.Data, locale())); });
  RunStep([&] { face_[FaceId::txtAIGain].setText(ToText(channel.AIGain, locale())); });
}

// Each element is set on its own: without a first channel record the elements that
// need it keep what they showed.
void AnalogIO::showFirstChannel() {
  const std::shared_ptr<Collection> channels = Channels();
  const int32_t count = channels->Count();
  const std::shared_ptr<KestrixDAQChannel> first =
      count > 0 ? ObjectAs<KestrixDAQChannel>(channels->At(1)) : nullptr;
  if (first) showChannel(*first);
  RunStep([&] {
    tk::Element& spin = face_[FaceId::spnChan];
    spin.setMax(count);
    spin.setValue(1);
  });
  if (first) {
    RunStep([&] {
      face_[FaceId::optAIChannel].setCaption("Channel " + ToText(first->Number, locale()));
    });
  }
}

}  // namespace kx
