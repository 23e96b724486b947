/*
 * Reads one voltage per channel record, stores it in the record and then shows the reading of the
 * channel on the face. A nonzero driver status marks the run as failed, yet DataAcquired is still
 * fired at the end.
 */
#include "automation/convert.h"
#include "automation/run_step.h"
#include "engine/channel_fields.h"
#include "engine/channel_records.h"
#include "engine/single_point.h"

namespace kx {

void AcquireSinglePoint(TransferRun& run) {
  EngineContext& ctx = run.ctx;
  const Locale& locale = ctx.locale();
  ForEachChannel(
      run, TakeChannels(ctx.channels()), [&](KestrixDAQChannel& record, const std::string& name) {
        const auto n = ChannelInteger(record.Number, "Number", name, run.tolerant, locale);
        const auto g = ChannelInteger(record.AIGain, "AIGain", name, run.tolerant, locale);
        if (!n || !g) return run.recordFailure();
        double volts = 0.0;
        run.status = run.driver().AI_VRead(run.device(), *n, *g, volts);
        run.report(run.status, "AI_VRead");
        // A failed read leaves the record's former Data in place.
        if (run.status != 0) return run.recordFailure();
        // After a good reading the run is tolerant even with error reports off, so a later faulty
        // record no longer ends it.
        run.tolerant = true;
        record.Data = Variant::Nothing();  // releases an array held there
        record.Data = Variant(volts);
      });
  ctx.setStatus(run.failed ? "Data acqusition error" : "Data acqusition sucessful");
  run.tolerant = true;
  // No such record, or a Data without a number: the box keeps its text.
  RunStep([&] {
    auto shown = ObjectAs<KestrixDAQChannel>(ctx.channels().At(ctx.shownChannel()));
    if (shown) ctx.setVoltageText(FaceNumberText(shown->Data, locale));
  });
  ctx.fire(EngineEvent::DataAcquired);
}

}  // namespace kx
