#include "automation/convert.h"
#include "core/analog_io.h"

namespace kx {

void AnalogIO::SetChannelString(const Variant& v) {
  auto text = TryText(v, locale());
  if (!text) return;
  face_.showText(BoxOf(PropertyId::ChannelString), *text);
  applyChannelString(*text);
  notify(PropertyId::ChannelString);
}

void AnalogIO::applyChannelString(const std::string& s) {
  settings_.channelString = s;
  if (auto record = activeRecord()) record->ChannelString = settings_.channelString;
  ParseChannelString(settings_.channelString);
}

// The face's box is the truth for an operation or a recording: what the user typed counts
// even if the box was never left.
void AnalogIO::takeFaceChannelString() {
  settings_.channelString = face_.channelStringText();
  ParseChannelString(settings_.channelString);
}

void AnalogIO::ParseChannelString(const std::string& s) {
  face_.showChannels(channels_.parse(s, locale()));
}

}  // namespace kx
