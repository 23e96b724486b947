#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/collection.h"
#include "devices/records.h"
#include "engine/transfer_run.h"

namespace kx {

// One item of Channels as a run sees it: its name for errors, and its record (nothing
// when a host stored something else there).
struct ChannelItem {
  std::string name;
  std::shared_ptr<KestrixDAQChannel> record;
};
using ChannelItems = std::vector<ChannelItem>;

// The items of Channels in collection order. A waveform run takes them at its start and
// keeps the records alive: a host that rebuilds Channels while the run yields does not
// pull them from under it.
ChannelItems TakeChannels(const Collection& channels);

// Visits the channel records in order, for the engine's loops. An item that is not a
// channel record is a fault: it ends the run, or, once the run is tolerant, counts as a
// failed record.
using ChannelVisit = std::function<void(KestrixDAQChannel& record, const std::string& name)>;
void ForEachChannel(TransferRun& run, const ChannelItems& items, const ChannelVisit& visit);

// The record of an item, or the fault that ends the run when it is not one.
KestrixDAQChannel& RecordOf(const ChannelItem& item);

}  // namespace kx
