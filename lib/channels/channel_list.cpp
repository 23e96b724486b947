#include "channels/channel_list.h"

#include "automation/convert.h"
#include "automation/error.h"
#include "channels/channel_names.h"
#include "devices/device_selection.h"

namespace kx {

std::shared_ptr<Collection> ChannelList::collection() {
  if (!channels_) channels_ = Collection::Create();
  return channels_;
}

// The lists of previous and named channels grow with the collection and the string, so
// a string of any length is parsed whole and a collection of any size is matched in full.
bool ChannelList::parse(const std::string& s, const Locale& locale) {
  if (s.empty()) {
    channels_ = Collection::Create();
    return true;
  }
  const std::shared_ptr<Collection> channels = collection();
  const int32_t previous = channels->Count();
  NamedChannels named(*channels, locale);
  const size_t colon = s.find(':');
  if (s.find(',') != std::string::npos) {
    NameList(s, named);
  } else if (colon != std::string::npos) {
    NameRange(s, colon, named, locale);
  } else {
    named.addItem(s);
  }
  RemoveUnnamed(*channels, previous, named, locale);
  return false;
}

std::shared_ptr<KestrixDAQChannel> ChannelList::at(int32_t position) {
  return ObjectAt<KestrixDAQChannel>(*collection(), position);
}

KestrixDAQChannel& ChannelList::recordAt(int32_t position) {
  const std::shared_ptr<KestrixDAQChannel> record =
      ObjectAs<KestrixDAQChannel>(collection()->At(position));
  if (!record) Raise(err::TypeMismatch, "Channels holds an item that is not a channel record");
  return *record;
}

void ChannelList::checkGains(const KestrixDAQDevice* device, const Locale& locale) {
  const std::shared_ptr<Collection> channels = collection();
  for (int32_t position = 1; position <= channels->Count(); ++position) {
    KestrixDAQChannel& channel = recordAt(position);
    channel.AIGain = Variant(CheckGain(device, ToI2(channel.AIGain, locale)));
  }
}

}  // namespace kx
