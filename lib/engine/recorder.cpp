#include "engine/recorder.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

#include "automation/error.h"
#include "engine/acquisition.h"
#include "engine/channel_fields.h"
#include "engine/channel_records.h"
#include "engine/compute_delta_t.h"
#include "engine/face_wait.h"
#include "engine/recorder_calls.h"
#include "engine/trigger.h"
#include "engine/waveform_buffers.h"

namespace kx {

namespace {

constexpr double kScanRate = 1.0;
// A half holds about this much of the board's time: short enough that a sink sees the
// recording move, long enough that a call costs little per sample and that the ring
// (two halves) rides out a host that is held up for a moment.
constexpr double kHalfSeconds = 0.25;
// At most this many scans per half: one chunk of the HDF5 file per channel, and buffers
// of a few MiB whatever the rate.
constexpr int64_t kMostScansPerHalf = 65536;

// Samples per channel after which the recording ends by itself.
int64_t PlannedSamples(const RecordingPlan& plan, double rate, size_t channels) {
  if (plan.samples.has_value() == plan.seconds.has_value()) {
    Raise(err::InvalidCall,
          "Invalid procedure call or argument: a recording ends after a number of samples or "
          "after a duration; give one of the two");
  }
  if (plan.samples) {
    if (*plan.samples < 1)
      Raise(err::SubscriptRange, "Subscript out of range: a recording needs at least 1 sample");
    return *plan.samples;
  }
  const double samples = std::floor(*plan.seconds * rate / static_cast<double>(channels));
  if (!(samples >= 1)) {
    Raise(err::SubscriptRange,
          "Subscript out of range: the duration holds no sample per channel at the Rate of " +
              std::to_string(rate) + " samples per second");
  }
  if (samples > static_cast<double>(std::numeric_limits<int64_t>::max() / 2))
    Raise(err::Overflow, "Overflow: the duration holds too many samples");
  return static_cast<int64_t>(samples);
}

int32_t ScansPerHalf(double rate, size_t channels, int64_t planned) {
  const double perChannel = rate / static_cast<double>(channels);
  const auto wanted = static_cast<int64_t>(std::llround(
      std::clamp(perChannel * kHalfSeconds, 1.0, static_cast<double>(kMostScansPerHalf))));
  const int64_t fits = std::numeric_limits<int32_t>::max() / (2 * static_cast<int64_t>(channels));
  if (fits < 1) Raise(err::OutOfMemory);
  return static_cast<int32_t>(std::min({wanted, planned, fits}));
}

struct Channel {
  RecordedChannel recorded;
  std::vector<double> volts;  // one half's, reused
};

}  // namespace

// One recording from its start to its verdict: opened by the constructor, polled pass by
// pass, finished once. Its scoped resources are members in the order in which a block
// run's scope holds them (face, trigger, acquisition), so that a fault that leaves the
// recording half-way unwinds them as it unwinds a block run.
class Recorder {
 public:
  Recorder(EngineContext& ctx, const RecordingPlan& plan, RecordingSink& sink);
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  ~Recorder();

  bool step();
  RecordingVerdict finish();

 private:
  void takeChannels();
  void rates();
  RecordingLayout layout() const;
  bool start(Acquisition& acquisition);
  bool pass();
  bool take(std::span<int16_t> half, int32_t points, double ringFill);
  void end(RecordingEnd end) {
    if (!end_) end_ = end;
  }
  bool failedCall() {
    if (!ctx_.failed()) return false;
    end(ctx_.failed()->status == kRingOverrunStatus ? RecordingEnd::Overrun
                                                    : RecordingEnd::FailedCall);
    return true;
  }
  RecordingVerdict verdict(int64_t taken);

  RecorderContext ctx_;
  TransferRun run_;
  RecordingSink& sink_;
  std::vector<Channel> channels_;
  std::vector<int16_t> numbers_, gains_;
  int16_t device_ = 0;
  int16_t sampleTimebase_ = 0, sampleInterval_ = 0, scanTimebase_ = 0, scanInterval_ = 0;
  double deltaT_ = 0.0;
  int64_t planned_ = 0;
  int32_t scans_ = 0;  // per half
  int64_t taken_ = 0;  // samples per channel handed to the sink
  std::optional<RecordingEnd> end_;
  std::string sinkError_;
  std::string stoppedBy_;  // the call that said the board stopped by itself
  std::optional<SampleBlock> half_;
  std::optional<FaceWait> face_;
  std::optional<Trigger> trigger_;
  std::optional<Acquisition> acquisition_;
  bool polling_ = false;
  bool finished_ = false;
  int halvesWithoutYield_ = 0;
  bool lastReady_ = false;  // the check before found a half ready too
  // The exceptions in flight when the recording was opened: more at its end means a
  // fault is unwinding it, not a host that let it go.
  int uncaught_ = std::uncaught_exceptions();
};

void Recorder::takeChannels() {
  const ChannelItems items = TakeChannels(ctx_.channels());
  if (items.empty()) {
    Raise(err::InvalidCall,
          "Invalid procedure call or argument: a recording needs at least one channel in "
          "ChannelString");
  }
  if (items.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
    Raise(err::Overflow, "Overflow: a scan takes at most 32767 channels");
  const Locale& locale = ctx_.locale();
  for (const ChannelItem& item : items) {
    KestrixDAQChannel& record = RecordOf(item);
    Channel c;
    c.recorded.key = item.name;
    c.recorded.number = RequiredInteger(record.Number, "Number", item.name, locale);
    c.recorded.gain = RequiredInteger(record.AIGain, "AIGain", item.name, locale);
    numbers_.push_back(c.recorded.number);
    gains_.push_back(c.recorded.gain);
    channels_.push_back(std::move(c));
  }
}

// The rate conversions, as a block acquisition makes them.
void Recorder::rates() {
  Driver& driver = ctx_.driver();
  driver.DAQ_Rate(ctx_.settings().rate, 0, sampleTimebase_, sampleInterval_);
  deltaT_ = ComputeDeltaT(sampleTimebase_, sampleInterval_);
  if (channels_.size() > 1) {
    driver.DAQ_Rate(kScanRate, 0, scanTimebase_, scanInterval_);
    scanInterval_ = 0;
  }
}

RecordingLayout Recorder::layout() const {
  RecordingLayout layout;
  for (const Channel& c : channels_) layout.channels.push_back(c.recorded);
  layout.deltaT = deltaT_;
  layout.plannedSamples = planned_;
  layout.blockSamples = scans_;
  layout.settings = ctx_.settings();
  return layout;
}

// Double buffering on, then the start of the block acquisition's kind. Returns whether
// the ring runs.
bool Recorder::start(Acquisition& acquisition) {
  Driver& driver = ctx_.driver();
  run_.report(driver.DAQ_Ring_Config(device_, 1), "DAQ_Ring_Config");
  if (failedCall()) return false;
  const auto count = static_cast<int32_t>(acquisition.raw().size());
  const auto k = static_cast<int16_t>(channels_.size());
  acquisition.started();
  if (k == 1) {
    run_.report(driver.DAQ_Start(device_, numbers_[0], gains_[0], acquisition.raw(), count,
                                 sampleTimebase_, sampleInterval_),
                "DAQ_Start");
  } else {
    run_.report(driver.SCAN_Setup(device_, k, numbers_, gains_), "SCAN_Setup");
    if (failedCall()) return false;
    run_.report(driver.SCAN_Start(device_, acquisition.raw(), count, sampleTimebase_,
                                  sampleInterval_, scanTimebase_, scanInterval_),
                "SCAN_Start");
  }
  return !failedCall();
}

// Sorts one half by channel, converts it to volts and hands the part before the stop
// condition to the sink. Returns whether the recording goes on.
bool Recorder::take(std::span<int16_t> half, int32_t points, double ringFill) {
  Driver& driver = ctx_.driver();
  const auto k = static_cast<int16_t>(channels_.size());
  const int32_t scans = points / k;
  if (k > 1) {
    run_.report(driver.SCAN_Demux(half, points, k, 0), "SCAN_Demux");
    if (failedCall()) return false;
  }
  const auto use = static_cast<int32_t>(std::min<int64_t>(scans, planned_ - taken_));
  std::vector<std::span<const double>> volts;
  for (size_t i = 0; i < channels_.size(); ++i) {
    Channel& c = channels_[i];
    const std::span<const int16_t> raw =
        half.subspan(i * static_cast<size_t>(scans), static_cast<size_t>(use));
    const std::span<double> out(c.volts.data(), static_cast<size_t>(use));
    run_.report(
        driver.DAQ_VScale(device_, c.recorded.number, c.recorded.gain, 1.0, 0.0, use, raw, out),
        "DAQ_VScale");
    if (failedCall()) return false;
    volts.push_back(out);
  }
  try {
    sink_.write(RecordedBlock{volts, taken_, deltaT_, ringFill});
  } catch (const std::exception& e) {
    sinkError_ = e.what();
    end(RecordingEnd::SinkFailed);
    return false;
  }
  taken_ += use;
  if (taken_ >= planned_) end(RecordingEnd::Condition);
  return taken_ < planned_;
}

// One pass of the polling: takes each half as soon as it is ready and yields when none
// is, or after a run of halves, so that the host lives and its stop is taken. Returns
// whether the recording goes on, once it has yielded.
bool Recorder::pass() {
  Driver& driver = ctx_.driver();
  for (;;) {
    if (ctx_.cancelRequested()) {
      end(RecordingEnd::Stopped);
      return false;
    }
    int16_t ready = 0;
    int16_t stopped = 0;
    run_.report(driver.DAQ_Ring_Check(device_, ready, stopped), "DAQ_Ring_Check");
    if (failedCall()) return false;
    if (ready == 1) {
      int32_t points = 0;
      const std::span<int16_t> half = half_->span();
      run_.report(driver.DAQ_Ring_Transfer(device_, half, static_cast<int32_t>(half.size()), points,
                                           stopped),
                  "DAQ_Ring_Transfer");
      if (failedCall()) return false;
      const double fill = lastReady_ ? 1.0 : 0.5;
      lastReady_ = true;
      if (points > 0 && !take(half.first(static_cast<size_t>(points)), points, fill)) return false;
      if (++halvesWithoutYield_ < kHalvesWithoutYield) continue;
    } else if (stopped == 1) {
      stoppedBy_ = "DAQ_Ring_Check";
      end(RecordingEnd::FailedCall);
      return false;
    }
    if (ready != 1) lastReady_ = false;
    halvesWithoutYield_ = 0;
    ctx_.yield();
    return true;
  }
}

Recorder::Recorder(EngineContext& ctx, const RecordingPlan& plan, RecordingSink& sink)
    : ctx_(ctx), run_(ctx_), sink_(sink) {
  takeChannels();
  const RunSettings& s = ctx_.settings();
  device_ = s.activeDevice;
  const size_t k = channels_.size();
  planned_ = PlannedSamples(plan, s.rate, k);
  scans_ = ScansPerHalf(s.rate, k, planned_);
  const int32_t halfCount = scans_ * static_cast<int32_t>(k);
  half_.emplace(UnsetSamples(halfCount));
  for (Channel& c : channels_) c.volts = Buffer<double>(scans_);
  face_.emplace(ctx_);
  acquisition_.emplace(ctx_.driver(), device_, UnsetSamples(2 * halfCount));
  rates();
  try {
    sink_.begin(layout());
  } catch (const std::exception& e) {
    sinkError_ = e.what();
    end(RecordingEnd::SinkFailed);
  }
  face_->showCancel();
  if (!end_ && s.waitForTrigger == 1) {
    trigger_.emplace(run_, *face_);
    trigger_->arm(numbers_[0], gains_[0]);
    failedCall();
  }
  polling_ = !end_ && start(*acquisition_);
}

// A recording that its host let go before its end ends as a stop does; a fault there has
// nobody left to reach, so it is not raised. One that a fault unwinds leaves its
// resources to their own scopes, as a block run does.
Recorder::~Recorder() {
  if (finished_ || std::uncaught_exceptions() > uncaught_) return;
  try {
    finish();
  } catch (...) {
  }
}

bool Recorder::step() {
  if (polling_) polling_ = pass();
  return polling_;
}

RecordingVerdict Recorder::finish() {
  if (finished_)
    Raise(err::InvalidCall, "Invalid procedure call or argument: the recording has ended");
  finished_ = true;
  if (polling_) end(RecordingEnd::Stopped);
  polling_ = false;
  if (trigger_) trigger_->disarm();
  ctx_.enableSettings(true);
  acquisition_->clear();
  ctx_.bringToFront(FaceButton::AqSend);
  face_->done();
  acquisition_.reset();
  trigger_.reset();
  face_.reset();
  return verdict(taken_);
}

RecordingVerdict Recorder::verdict(int64_t taken) {
  try {
    sink_.finish(taken);
  } catch (const std::exception& e) {
    if (sinkError_.empty()) sinkError_ = e.what();
    if (!end_ || *end_ == RecordingEnd::Condition) end_ = RecordingEnd::SinkFailed;
  }
  RecordingVerdict v;
  v.end = end_.value_or(RecordingEnd::FailedCall);
  v.stopped = v.end == RecordingEnd::Stopped;
  if (ctx_.failed()) {
    v.failedCall = ctx_.failed()->call;
    v.status = ctx_.failed()->status;
  } else if (!stoppedBy_.empty()) {
    v.failedCall = stoppedBy_;
  }
  v.sinkError = sinkError_;
  v.good = v.end == RecordingEnd::Condition && !ctx_.failed();
  v.samplesKept = sink_.kept();
  v.secondsKept =
      static_cast<double>(v.samplesKept) * static_cast<double>(channels_.size()) * deltaT_;
  if (v.stopped) {
    ctx_.clearCancelRequest();
    ctx_.setStatus("Data transfer aborted");
  } else if (v.good) {
    ctx_.setStatus("Data transfer sucessful");
  }
  return v;
}

RecordingSession::RecordingSession(EngineContext& ctx, const RecordingPlan& plan,
                                   RecordingSink& sink)
    : recorder_(std::make_unique<Recorder>(ctx, plan, sink)) {}

RecordingSession::~RecordingSession() = default;

bool RecordingSession::step() { return recorder_->step(); }

RecordingVerdict RecordingSession::finish() { return recorder_->finish(); }

RecordingVerdict Record(EngineContext& ctx, const RecordingPlan& plan, RecordingSink& sink) {
  RecordingSession session(ctx, plan, sink);
  while (session.step()) {
  }
  return session.finish();
}

}  // namespace kx
