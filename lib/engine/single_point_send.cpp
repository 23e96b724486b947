#include "engine/channel_fields.h"
#include "engine/transfer_run.h"

namespace kx {

void AnalogIO::sendSinglePoint(TransferRun& run) {
  // Every output that Channels does not name returns to 0 V with each send.
  zeroOutputs();
  forEachChannel(run, [&](KestrixDAQChannel& record, const std::string& name) {
    const auto n = ChannelInteger(record.Number, "Number", name, run.tolerant, locale());
    const auto v = n ? ChannelVoltage(record.Data, name, run.tolerant, locale()) : std::nullopt;
    if (!n || !v) return run.recordFailure();
    run.status = site_.driver().AO_VWrite(activeDevice_, *n, *v);
    reportDriverError(run, run.status, "AO_VWrite");
    if (run.status != 0) run.recordFailure();
  });
  face_[FaceId::lblStatus].setCaption(run.failed ? "Data transfer error"
                                                 : "Data transfer sucessful");
  events_.fire(2);  // DataSent
}

}  // namespace kx
