/*
 * Returns the board's outputs to 0 V, then writes each channel record's voltage to its output. A
 * driver failure marks the run as failed, but DataSent is still fired.
 */
#include "engine/channel_fields.h"
#include "engine/channel_records.h"
#include "engine/single_point.h"
#include "engine/zero_outputs.h"

namespace kx {

void SendSinglePoint(TransferRun& run) {
  EngineContext& ctx = run.ctx;
  const Locale& locale = ctx.locale();
  // Every output that Channels does not name returns to 0 V with each send.
  ZeroOutputs(run.driver(), run.device(), run.settings().numAOChannels);
  ForEachChannel(
      run, TakeChannels(ctx.channels()), [&](KestrixDAQChannel& record, const std::string& name) {
        const auto n = ChannelInteger(record.Number, "Number", name, run.tolerant, locale);
        const auto v = n ? ChannelVoltage(record.Data, name, run.tolerant, locale) : std::nullopt;
        if (!n || !v) return run.recordFailure();
        run.status = run.driver().AO_VWrite(run.device(), *n, *v);
        // Only this report makes the run tolerant: with showErrors at 0 or less, a later faulty
        // record ends the run after earlier outputs were set.
        run.report(run.status, "AO_VWrite");
        if (run.status != 0) run.recordFailure();
      });
  ctx.setStatus(run.failed ? "Data transfer error" : "Data transfer sucessful");
  ctx.fire(EngineEvent::DataSent);
}

}  // namespace kx
