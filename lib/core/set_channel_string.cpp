/*
 * Stores a new channel string, copies it to the active device's record if there is one, and shows
 * the parsed channels; a value that cannot be read as text changes nothing.
 */
#include "automation/convert.h"
#include "core/analog_io.h"

namespace kx {

void AnalogIO::SetChannelString(const Variant& v) {
  auto text = TryText(v, locale());
  if (!text) return;
  settings_.channelString = std::move(*text);
  face_[BoxOf("ChannelString")].setText(settings_.channelString);
  if (auto record = activeRecord()) record->ChannelString = settings_.channelString;
  ParseChannelString(settings_.channelString);
  notify("ChannelString");
}

void AnalogIO::ParseChannelString(const std::string& s) {
  face_.showChannels(channels_.parse(s, locale()));
}

}  // namespace kx
