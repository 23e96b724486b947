#include <memory>
#include <string>

#include "automation/collection.h"
#include "automation/run_step.h"
#include "channels/channel_names.h"
#include "core/analog_io.h"

namespace kx {

// The lists of previous and named channels grow with the collection and the string, so
// a string of any length is parsed whole and a collection of any size is matched in full.
void AnalogIO::ParseChannelString(const std::string& s) {
  const std::shared_ptr<Collection> channels = Channels();
  const PreviousChannels previous = NumberTexts(*channels, locale());
  NamedChannels named(*channels, locale());
  const size_t colon = s.find(':');
  if (s.find(',') != std::string::npos) {
    NameList(s, named);
  } else if (colon != std::string::npos) {
    NameRange(s, colon, named, locale());
  } else if (!s.empty()) {
    named.addItem(s);
  } else {
    channels_ = Collection::Create();
    for (FaceId box : {FaceId::txtChan, FaceId::txtVoltage, FaceId::txtAIGain}) {
      RunStep([&] { face_[box].setText(""); });
    }
  }
  if (!s.empty()) RemoveUnnamed(*channels, previous, named);
  showFirstChannel();
}

}  // namespace kx
