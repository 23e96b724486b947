#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/engine_context.h"

namespace kx {

// Continuous recording: an acquisition that does not end by itself and never holds more
// than a few blocks in memory. It takes the control's settings at its start, as a block
// acquisition does (the channels of Channels with their Number and AIGain, Rate,
// WaitForTrigger and the trigger settings, ActiveDevice), and runs the board's
// double-buffered acquisition until its stop condition: the raw buffer is a ring of two
// halves; each half that the board has filled is copied out, sorted by channel with
// SCAN_Demux, converted to volts with DAQ_VScale into buffers that are reused, and
// handed to a sink. A half holds about a quarter second of the board's time, at most
// 65536 scans, so the memory of a recording is a few MiB whatever its length.
//
//   RecordingPlan plan;
//   plan.samples = 1'000'000;                 // per channel; or plan.seconds = 3600
//   RecordingVerdict v = control.record(plan, sink);   // AnalogIO::record
//   if (!v.good) std::cerr << v.summary() << "\n";
//
// The face shows cmdCancel for the length of the recording, as a triggered block run
// does; the status line says "Data transfer sucessful" after a good recording and "Data
// transfer aborted" after a stop; no event is raised and no record's Data changes.
//
// Polling. The recorder asks the board whether a half is ready; when one is, it takes it
// at once and asks again, without yielding; when none is, it yields to the host (where
// the host may wait for a tick) and tests the host's stop. So a board in virtual time is
// recorded as fast as the sink takes blocks, and a real-time board at the host's pace.
// While halves keep coming it still yields once every kHalvesWithoutYield halves, so that
// a graphical host stays live and a stop is taken.
//
// Every path ends with DAQ_Clear, which also turns double buffering off, and with the
// trigger disarmed and the face restored, as a block acquisition ends.

// When a recording ends by itself. Exactly one of the two is set; a duration becomes
// samples per channel = seconds x Rate / channels, rounded down.
struct RecordingPlan {
  std::optional<int64_t> samples;  // per channel, as NumSamples counts
  std::optional<double> seconds;
};

// One channel of the recording, as its record was at the start.
struct RecordedChannel {
  std::string key;     // its key in Channels (the channel string's item)
  int16_t number = 0;  // the board's input
  int16_t gain = 1;    // AIGain
};

// What a sink learns before the first block.
struct RecordingLayout {
  std::vector<RecordedChannel> channels;
  // Seconds between two conversions of the scan: sample k of the j-th channel was
  // converted at (k x channels + j) x deltaT after the first conversion (SampleTime).
  double deltaT = 0.0;
  int64_t plannedSamples = 0;  // per channel, when the recording ends by its condition
  int64_t blockSamples = 0;    // per channel in every block but the last (a half's)
  RunSettings settings;        // the run's copy of the control's settings
};

// One block: the same number of samples of every channel, in the order of Channels,
// starting at sample index `first` of each channel. The spans are the recorder's own
// buffers: valid only during the call that receives them.
struct RecordedBlock {
  std::span<const std::span<const double>> volts;
  int64_t first = 0;
  double deltaT = 0.0;
  // How full the board's ring was when the block was taken, as the recorder can tell
  // without a call of its own: 0.5 when this half was the only one ready, 1 when the
  // next one was ready too (a reader that falls further behind meets an overrun).
  double ringFill = 0.5;

  size_t samples() const { return volts.empty() ? 0 : volts.front().size(); }
};

// Where the blocks go (a file, a plot, a host's queue). `write` throws what it cannot do
// (a full disk, a closed file): the recording then stops. `finish` runs once at the end
// in every case, good or not, after the board has been cleared, with the number of
// samples per channel that the sink took; it closes what the sink holds and may throw
// too. `kept` then says how many samples per channel the sink really keeps (a file: what
// it holds whole after its last write), which is what the verdict reports.
class RecordingSink {
 public:
  virtual ~RecordingSink() = default;
  virtual void begin(const RecordingLayout& layout) = 0;
  virtual void write(const RecordedBlock& block) = 0;
  virtual void finish(int64_t samplesTaken) = 0;
  virtual int64_t kept() const = 0;
};

// How a recording ended.
enum class RecordingEnd {
  Condition,   // its samples or duration: the only good end
  Stopped,     // the host's stop (Ctrl-C, Stop, Cancel)
  FailedCall,  // a driver call returned a status other than 0
  Overrun,     // the board came round to a half that was not yet copied
  SinkFailed,  // the sink could not take a block, or could not finish
};

// The recorder's verdict, in the shape of a block run's: good only when the recording
// ended by its condition and every driver call succeeded.
struct RecordingVerdict {
  bool good = false;
  RecordingEnd end = RecordingEnd::FailedCall;
  bool stopped = false;    // the host's stop ended it
  std::string failedCall;  // the first call that failed (or overran), with its status
  int16_t status = 0;
  std::string sinkError;     // what the sink said, for SinkFailed
  int64_t samplesKept = 0;   // per channel, as the sink keeps them (RecordingSink::kept)
  double secondsKept = 0.0;  // those samples' span of time: samplesKept x channels x deltaT

  // One line for the user: how it ended, where, and how many samples were kept.
  std::string summary() const;
};

// While halves keep coming, the most halves taken between two yields (see above).
inline constexpr int kHalvesWithoutYield = 8;

class Recorder;

// A recording taken a pass at a time, for a host that cannot give the recorder its
// thread for the whole length (a Python generator, which hands each block back before it
// takes the next): the constructor opens it as Record does (the settings taken, the
// sink begun, the trigger armed, the ring started), each step() is one pass of the
// polling up to and including its yield, and finish() ends it as Record does (trigger
// disarmed, board cleared, face restored) and gives the verdict. Record is exactly
// open, step until it says the recording is over, finish.
//
// A session let go before finish() (a generator closed early) is finished as a stop:
// the board cleared, the face restored, the status line "Data transfer aborted"; one
// that a fault unwinds (a yield that throws) ends as a block run's fault does.
class RecordingSession {
 public:
  RecordingSession(EngineContext& ctx, const RecordingPlan& plan, RecordingSink& sink);
  RecordingSession(const RecordingSession&) = delete;
  RecordingSession& operator=(const RecordingSession&) = delete;
  ~RecordingSession();

  // Whether the recording goes on; false from the pass that ended it on.
  bool step();
  // Once, when step() has said false or to end it early (then as a stop).
  RecordingVerdict finish();

 private:
  std::unique_ptr<Recorder> recorder_;
};

// Records from the engine's context (a control's run) into `sink`; hosts call it through
// AnalogIO::record, which takes the settings and refuses a second run. Faults that are
// not driver statuses (a channel record that does not convert, a plan that names no
// end, a ring that memory cannot hold) raise an automation error before any driver
// call. Each call is reported to the driver's error report as a block run reports it
// (while ShowErrors is greater than 0), and the verdict counts every call the recording
// made, the trigger's and DAQ_Clear's included.
RecordingVerdict Record(EngineContext& ctx, const RecordingPlan& plan, RecordingSink& sink);

}  // namespace kx
