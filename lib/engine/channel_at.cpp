#include <string>

#include "automation/error.h"
#include "engine/transfer_run.h"

namespace kx {

// The channel record at a position of Channels, for the engine's loops. A host may have
// stored anything in the collection; an item that is not a channel record is a fault:
// it ends the run, or, once the run is tolerant, counts as a failed record.
std::shared_ptr<KestrixDAQChannel> AnalogIO::channelAt(TransferRun& run, int32_t position) {
  auto record = ObjectAs<KestrixDAQChannel>(Channels()->At(position));
  if (record) return record;
  if (!run.tolerant) {
    Raise(err::TypeMismatch,
          "Type mismatch: item " + std::to_string(position) + " of Channels is not a channel");
  }
  run.recordFailure();
  return nullptr;
}

}  // namespace kx
