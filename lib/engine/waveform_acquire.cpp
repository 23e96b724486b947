#include <algorithm>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "automation/error.h"
#include "engine/acquisition.h"
#include "engine/channel_fields.h"
#include "engine/channel_records.h"
#include "engine/compute_delta_t.h"
#include "engine/face_wait.h"
#include "engine/fresh_pages.h"
#include "engine/poll.h"
#include "engine/run_buffers.h"
#include "engine/trigger.h"
#include "engine/waveform.h"
#include "engine/waveform_buffers.h"
#include "engine/waveform_end.h"

namespace kx {

namespace {

constexpr double kScanRate = 1.0;

// What an acquisition holds from its start to its end. Declared in this order so that a
// fault clears the acquisition first, then disarms the trigger, then restores the face.
struct Scope {
  Scope(TransferRun& run, RunBuffers& buffers)
      : face(run.ctx), acquisition(run.driver(), run.device(), std::move(buffers.raw)) {}
  FaceWait face;
  std::optional<Trigger> trigger;
  Acquisition acquisition;
};

// A scaling that failed may have written anything: its volts are then zeros.
int16_t Scale(TransferRun& run, int16_t channel, int16_t gain, int32_t count,
              std::span<const int16_t> raw, DoubleBuffer& volts) {
  const std::span<double> out = volts.writable();
  const int16_t status =
      run.driver().DAQ_VScale(run.device(), channel, gain, 1.0, 0.0, count, raw, out);
  if (status != 0) std::fill(out.begin(), out.end(), 0.0);
  return status;
}

// The trigger is placed in the scope before it is armed, so a fault halfway through arming still
// reaches its destructor. Without a wait the optional stays empty and the end sequence has nothing
// to disarm.
void ArmIfWaiting(TransferRun& run, Scope& scope, int16_t firstNumber, int16_t firstGain) {
  if (run.settings().waitForTrigger != 1) return;
  scope.trigger.emplace(run, scope.face);
  scope.trigger->arm(firstNumber, firstGain);
}

bool NotComplete(int16_t stopped) { return stopped != 1; }

// Returns true when the run was cancelled.
bool PollAcquisition(TransferRun& run) {
  return PollUntilStopped(
      run,
      [&run](int16_t& stopped) {
        // The driver call needs a place for this count, but the polling does not use it.
        int32_t retrieved = 0;
        return run.driver().DAQ_Check(run.device(), stopped, retrieved);
      },
      NotComplete);
}

// The end sequence, after a completed or a cancelled loop. Returns true when the run was
// cancelled: then nothing more happens.
bool EndAcquisition(TransferRun& run, Scope& scope) {
  // Disarming and clearing come before the acquire button returns to the front, so the driver is
  // done with this run by the time the face offers a new one.
  if (scope.trigger) scope.trigger->disarm();
  run.ctx.enableSettings(true);
  scope.acquisition.clear();
  run.ctx.bringToFront(FaceButton::AqSend);
  // The face is already restored here, so the scope's destructor must not do it again.
  scope.face.done();
  return TakeCancel(run);
}

void Succeeded(TransferRun& run) {
  run.ctx.setStatus("Data transfer sucessful");
  run.ctx.fire(EngineEvent::DataAcquired);
}

void AcquireOne(TransferRun& run, const ChannelItem& item) {
  const Locale& locale = run.ctx.locale();
  KestrixDAQChannel& record = RecordOf(item);
  const int16_t n = RequiredInteger(record.Number, "Number", item.name, locale);
  const int16_t g = RequiredInteger(record.AIGain, "AIGain", item.name, locale);
  const int32_t count = TotalSamples(run.settings().numSamples, 1, "NumSamples");
  RunBuffers buffers = MapRunBuffers(run.ctx, 1, static_cast<size_t>(count));
  PrepareFreshPages(buffers.pages);
  Scope scope(run, buffers);
  DoubleBuffer& volts = buffers.volts[0];
  ArmIfWaiting(run, scope, n, g);
  Driver& driver = run.driver();
  const int16_t d = run.device();
  int16_t timebase = 0;
  int16_t interval = 0;
  driver.DAQ_Rate(run.settings().rate, 0, timebase, interval);
  scope.acquisition.started();
  run.status = driver.DAQ_Start(d, n, g, scope.acquisition.raw(), count, timebase, interval);
  run.report(run.status, "DAQ_Start");
  if (!PollAcquisition(run)) {
    // A start that failed never polled: its status is reported a second time here.
    run.report(run.status, "DAQ_Check");
    run.status = Scale(run, n, g, count, scope.acquisition.raw(), volts);
    run.report(run.status, "DAQ_VScale");
  }
  if (EndAcquisition(run, scope)) return;
  run.tolerant = true;
  StoreWaveform(record, std::move(volts), ComputeDeltaT(timebase, interval));
  Succeeded(run);
}

// Every channel gets the same DeltaT: the time between two conversions.
void StoreScan(TransferRun& run, const ChannelItems& items, std::span<const int16_t> blocks,
               std::vector<DoubleBuffer>& volts, int32_t perChannel, double deltaT) {
  const Locale& locale = run.ctx.locale();
  for (size_t i = 0; i < items.size(); ++i) {
    const ChannelItem& item = items[i];
    if (!item.record) {
      if (!run.tolerant) RecordOf(item);
      continue;
    }
    // Both values are read again because the yields during polling may let the host change the
    // records, so a bad value can still turn up here.
    const auto n = ChannelInteger(item.record->Number, "Number", item.name, run.tolerant, locale);
    const auto g = ChannelInteger(item.record->AIGain, "AIGain", item.name, run.tolerant, locale);
    if (!n || !g) continue;
    // After the demultiplexing each channel's samples lie together: with 100 samples per channel,
    // item 2 takes raw samples 200 to 299.
    const auto block =
        blocks.subspan(i * static_cast<size_t>(perChannel), static_cast<size_t>(perChannel));
    run.status = Scale(run, *n, *g, perChannel, block, volts[i]);
    run.report(run.status, "DAQ_VScale");
    // Once one channel has been scaled, a bad Number or AIGain in a later record skips that record
    // instead of ending the run.
    run.tolerant = true;
    StoreWaveform(*item.record, std::move(volts[i]), deltaT);
  }
}

void AcquireScan(TransferRun& run, const ChannelItems& items) {
  const Locale& locale = run.ctx.locale();
  if (items.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
    Raise(err::Overflow, "Overflow: a scan takes at most 32767 channels");
  }
  const int16_t k = static_cast<int16_t>(items.size());
  KestrixDAQChannel& first = RecordOf(items[0]);
  const int16_t n = RequiredInteger(first.Number, "Number", items[0].name, locale);
  const int16_t g = RequiredInteger(first.AIGain, "AIGain", items[0].name, locale);
  const int32_t perChannel = run.settings().numSamples;
  const int32_t total = TotalSamples(perChannel, k, "NumSamples");
  RunBuffers buffers = MapRunBuffers(run.ctx, items.size(), static_cast<size_t>(perChannel));
  std::vector<int16_t> channelList(items.size());
  std::vector<int16_t> gainList(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    KestrixDAQChannel& record = RecordOf(items[i]);
    channelList[i] = RequiredInteger(record.Number, "Number", items[i].name, locale);
    gainList[i] = RequiredInteger(record.AIGain, "AIGain", items[i].name, locale);
  }
  PrepareFreshPages(buffers.pages);
  Scope scope(run, buffers);
  ArmIfWaiting(run, scope, n, g);
  Driver& driver = run.driver();
  const int16_t d = run.device();
  int16_t sampleTimebase = 0;
  int16_t sampleInterval = 0;
  driver.DAQ_Rate(run.settings().rate, 0, sampleTimebase, sampleInterval);
  const double deltaT = ComputeDeltaT(sampleTimebase, sampleInterval);
  int16_t scanTimebase = 0;
  int16_t scanInterval = 0;
  driver.DAQ_Rate(kScanRate, 0, scanTimebase, scanInterval);
  scanInterval = 0;
  run.status = driver.SCAN_Setup(d, k, channelList, gainList);
  run.report(run.status, "SCAN_Setup");
  scope.acquisition.started();
  run.status = driver.SCAN_Start(d, scope.acquisition.raw(), total, sampleTimebase, sampleInterval,
                                 scanTimebase, scanInterval);
  run.report(run.status, "SCAN_Start");
  if (!PollAcquisition(run)) {
    run.report(run.status, "DAQ_Check");
    run.status = driver.SCAN_Demux(scope.acquisition.raw(), total, k, 0);
    run.report(run.status, "SCAN_Demux");
    StoreScan(run, items, scope.acquisition.raw(), buffers.volts, perChannel, deltaT);
  }
  if (EndAcquisition(run, scope)) return;
  Succeeded(run);
}

}  // namespace

void AcquireWaveform(TransferRun& run) {
  const ChannelItems items = TakeChannels(run.ctx.channels());
  // With no channel records the run keeps its result of 0, fires no event and leaves the face
  // alone.
  if (items.empty()) return;
  if (items.size() == 1) {
    AcquireOne(run, items[0]);
  } else {
    AcquireScan(run, items);
  }
}

}  // namespace kx
