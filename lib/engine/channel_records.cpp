/*
 * Copies Channels into a list of names and shared records, and walks that list. An item of another
 * kind is kept with a null record, so its fault arises only when ForEachChannel or RecordOf
 * reaches it.
 */
#include "engine/channel_records.h"

#include "automation/error.h"
#include "engine/channel_fields.h"

namespace kx {

ChannelItems TakeChannels(const Collection& channels) {
  ChannelItems items;
  items.reserve(static_cast<size_t>(channels.Count()));
  for (int32_t i = 1; i <= channels.Count(); ++i) {
    items.push_back({ChannelName(channels, i), ObjectAs<KestrixDAQChannel>(channels.At(i))});
  }
  return items;
}

KestrixDAQChannel& RecordOf(const ChannelItem& item) {
  if (!item.record) {
    Raise(err::TypeMismatch,
          "Type mismatch: the item " + item.name + " of Channels is not a channel");
  }
  return *item.record;
}

void ForEachChannel(TransferRun& run, const ChannelItems& items, const ChannelVisit& visit) {
  for (const ChannelItem& item : items) {
    if (item.record) {
      visit(*item.record, item.name);
    } else if (!run.tolerant) {
      // Called for its error alone: the record is null here, so this raises.
      RecordOf(item);
    } else {
      run.recordFailure();
    }
  }
}

}  // namespace kx
