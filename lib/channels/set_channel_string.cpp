/*
 * Carries a new channel string to the face, the active device's record and the channels before
 * notifying the host.
 */
#include "automation/convert.h"
#include "core/analog_io.h"

namespace kx {

void AnalogIO::SetChannelString(const Variant& v) {
  auto text = TryText(v, locale());
  // A value without a text changes nothing and sends no notification.
  if (!text) return;
  channelString_ = std::move(*text);
  face_[FaceId::txtChanStr].setText(channelString_);
  if (auto record = activeRecord()) record->ChannelString = channelString_;
  ParseChannelString(channelString_);
  notify("ChannelString");
}

}  // namespace kx
