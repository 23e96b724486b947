#include "automation/convert.h"
#include "automation/run_step.h"
#include "engine/channel_fields.h"
#include "engine/transfer_run.h"

namespace kx {

void AnalogIO::acquireSinglePoint(TransferRun& run) {
  forEachChannel(run, [&](KestrixDAQChannel& record, const std::string& name) {
    const auto n = ChannelInteger(record.Number, "Number", name, run.tolerant, locale());
    const auto g = ChannelInteger(record.AIGain, "AIGain", name, run.tolerant, locale());
    if (!n || !g) return run.recordFailure();
    double volts = 0.0;
    run.status = site_.driver().AI_VRead(activeDevice_, *n, *g, volts);
    reportDriverError(run, run.status, "AI_VRead");
    if (run.status != 0) return run.recordFailure();
    run.tolerant = true;
    record.Data = Variant::Nothing();  // releases an array held there
    record.Data = Variant(volts);
  });
  face_[FaceId::lblStatus].setCaption(run.failed ? "Data acqusition error"
                                                 : "Data acqusition sucessful");
  run.tolerant = true;
  // No such record, or a Data without a number: the box keeps its text.
  RunStep([&] {
    auto shown = ObjectAs<KestrixDAQChannel>(Channels()->At(face_[FaceId::spnChan].value()));
    if (shown) face_[FaceId::txtVoltage].setText(FaceNumberText(shown->Data, locale()));
  });
  events_.fire(1);  // DataAcquired
}

}  // namespace kx
