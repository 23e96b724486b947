#include <string>

#include "automation/error.h"
#include "engine/channel_fields.h"
#include "engine/transfer_run.h"

namespace kx {

// Visits the channel records of Channels in collection order, for the engine's loops. A
// host may have stored anything in the collection; an item that is not a channel record
// is a fault: it ends the run, or, once the run is tolerant, counts as a failed record.
void AnalogIO::forEachChannel(TransferRun& run, const ChannelVisit& visit) {
  const auto channels = Channels();
  for (int32_t i = 1; i <= channels->Count(); ++i) {
    const std::string name = ChannelName(*channels, i);
    const auto record = ObjectAs<KestrixDAQChannel>(channels->At(i));
    if (record) {
      visit(*record, name);
    } else if (!run.tolerant) {
      Raise(err::TypeMismatch, "Type mismatch: the item " + name + " of Channels is not a channel");
    } else {
      run.recordFailure();
    }
  }
}

}  // namespace kx
