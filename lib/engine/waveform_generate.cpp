#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "automation/convert.h"
#include "automation/error.h"
#include "engine/channel_fields.h"
#include "engine/channel_records.h"
#include "engine/compute_delta_t.h"
#include "engine/face_wait.h"
#include "engine/generation.h"
#include "engine/poll.h"
#include "engine/waveform.h"
#include "engine/waveform_buffers.h"
#include "engine/waveform_end.h"

namespace kx {

namespace {

constexpr int16_t kGroup = 1;
constexpr int16_t kClock = 0;
constexpr int16_t kStartGroup = 1;

template <class A>
int32_t CountOf(const A& array, const std::string& channel) {
  if (array.items.empty()) {
    Raise(err::SubscriptRange,
          "Subscript out of range: the Data array of channel \"" + channel + "\" is empty");
  }
  if (array.items.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    Raise(err::OutOfMemory);
  }
  return static_cast<int32_t>(array.items.size());
}

// The voltages to send: every element of the array, from its lower bound to its upper
// bound, in order, whatever the lower bound is.
std::vector<double> VoltsOf(const Variant& data, const std::string& channel, const Locale& locale) {
  if (const auto* doubles = data.get<DoubleArray>()) {
    std::vector<double> volts = Buffer<double>(CountOf(*doubles, channel));
    std::copy(doubles->items.begin(), doubles->items.end(), volts.begin());
    return volts;
  }
  const VariantArray& values = *data.get<VariantArray>();
  std::vector<double> volts = Buffer<double>(CountOf(values, channel));
  for (size_t i = 0; i < volts.size(); ++i) {
    const std::optional<double> v = TryR8(values.items[i], locale);
    if (!v) {
      RaiseNotAVoltage(
          values.items[i],
          "Data array element " + std::to_string(values.lower + static_cast<int64_t>(i)), channel,
          locale);
    }
    volts[i] = *v;
  }
  return volts;
}

bool NotStopped(int16_t stopped) { return stopped == 0; }

}  // namespace

// While the output plays, cmdCancel is in front: a generation that the driver treats as
// endless can always be stopped from the face. The rest of the face stays enabled. Only
// a click during the generation stops it: a click that no run consumed before is left
// for the next acquisition, which it stops after its first poll.
void GenerateWaveform(TransferRun& run) {
  EngineContext& ctx = run.ctx;
  const ChannelItems items = TakeChannels(ctx.channels());
  if (items.empty()) {
    Raise(err::SubscriptRange,
          "Subscript out of range: Channels holds no channel to send a waveform to");
  }
  KestrixDAQChannel& record = RecordOf(items[0]);
  const int16_t n = RequiredInteger(record.Number, "Number", items[0].name, ctx.locale());
  const std::vector<int16_t> channelList{n};
  if (!record.Data.isArray()) {
    ctx.setStatus("Error: Array data must be specified for waveform output");
    run.result = Variant(int16_t{-1});
    return;
  }
  const std::vector<double> volts = VoltsOf(record.Data, items[0].name, ctx.locale());
  const int32_t count = static_cast<int32_t>(volts.size());
  Generation generation(run.driver(), run.device(), n, Buffer<int16_t>(count));
  Driver& driver = run.driver();
  const int16_t d = run.device();
  run.status = driver.WFM_Scale(d, n, count, 1.0, volts, generation.raw());
  run.report(run.status, "WFM_Scale");
  generation.loading();
  run.status =
      driver.WFM_Load(d, 1, channelList, generation.raw(), count, run.settings().numIterations, 0);
  run.report(run.status, "WFM_Load");
  int16_t timebase = 0;
  int32_t interval = 0;
  run.status = driver.WFM_Rate(run.settings().rate, 0, timebase, interval);
  record.DeltaT = Variant(ComputeDeltaT(timebase, interval));
  run.report(run.status, "WFM_Rate");
  run.status = driver.WFM_ClockRate(d, kGroup, kClock, timebase, interval, 0);
  run.report(run.status, "WFM_ClockRate");
  run.status = driver.WFM_Group_Control(d, kGroup, kStartGroup);
  run.report(run.status, "WFM_Group_Control/START");
  FaceWait face(ctx);
  face.showCancel();
  const bool leftOver = ctx.cancelRequested();
  if (leftOver) ctx.clearCancelRequest();
  const bool cancelled = PollUntilStopped(
      run,
      [&](int16_t& stopped) {
        int32_t iterations = 0;
        int32_t points = 0;
        return driver.WFM_Check(d, n, stopped, iterations, points);
      },
      NotStopped);
  if (!cancelled) run.report(run.status, "WFM_Check");
  generation.end();
  ctx.bringToFront(FaceButton::AqSend);
  face.done();
  if (cancelled) {
    TakeCancel(run);
    return;
  }
  if (leftOver) ctx.requestCancel();
  ctx.setStatus("Data transfer sucessful");
  ctx.fire(EngineEvent::DataSent);
}

}  // namespace kx
