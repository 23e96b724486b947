#include <unistd.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "automation/convert.h"
#include "automation/text.h"
#include "cli/cli_channels.h"
#include "cli/cli_commands.h"
#include "cli/cli_progress.h"
#include "data/recording_sink.h"
#include "devices/records.h"
#include "files/replace_file.h"
#include "host/exit_status.h"
#include "host/interrupt_stop.h"
#include "host/late_bound.h"
#include "host/run_verdict.h"

namespace kx::cli {

namespace {

// 128 + SIGTERM: a recording ended by a termination request, its file closed whole.
constexpr int kExitTerminated = 143;

RecordingPlan PlanOf(const RecordOptions& o) {
  if (o.duration.has_value() == o.samples.has_value())
    throw host::UsageError("give either --duration SECONDS or --samples N (per channel)");
  if (o.samples) {
    if (*o.samples < 1) throw host::UsageError("--samples must be at least 1 (per channel)");
    return RecordingPlan{*o.samples, std::nullopt};
  }
  const std::optional<double> s = ParseNumber(*o.duration, Locale::C());
  if (!s || !std::isfinite(*s) || *s <= 0)
    throw host::UsageError("--duration " + *o.duration + " is no time: give seconds, e.g. 3600");
  return RecordingPlan{std::nullopt, *s};
}

data::DataFormat FormatOf(const RecordOptions& o) {
  const std::optional<data::DataFormat> format = data::FormatOf(o.output);
  if (!format)
    throw host::UsageError("--output " + o.output + ": no format has its suffix; use " +
                           data::kDataSuffixes);
  std::error_code ec;
  if (!o.replace && std::filesystem::symlink_status(o.output, ec).type() !=
                        std::filesystem::file_type::not_found) {
    throw host::UsageError(
        "--output " + o.output +
        " exists: a recording does not overwrite a file unless --replace is given");
  }
  return *format;
}

void RefuseDirection(const ControlOptions& o) {
  for (const std::string& s : o.sets) {
    if (EqualsNoCase(s.substr(0, s.find('=')), "IOFunction"))
      throw host::UsageError("--set " + s + ": a recording acquires; IOFunction is not set for it");
  }
}

// The board and the start, for the file's description.
data::RunInfo RunInfoOf(AnalogIO& control) {
  data::RunInfo run;
  const std::string key = ToText(host::Get(control, "ActiveDevice"), Locale::C());
  if (const Variant* record = control.InstalledDevices()->FindKey(key)) {
    if (const auto board = ObjectAs<KestrixDAQDevice>(*record)) {
      run.board = board->DevType;
      run.boardType = board->DevTypeCode;
    }
  }
  run.firstConversion = std::chrono::system_clock::now();
  return run;
}

// The file's sink, seen by the progress line.
class WatchedSink final : public RecordingSink {
 public:
  explicit WatchedSink(data::FileRecording& file) : file_(file) {}

  void begin(const RecordingLayout& layout) override {
    channels_ = layout.channels.size();
    planned_ = layout.plannedSamples;
    file_.begin(layout);
  }
  void write(const RecordedBlock& block) override {
    file_.write(block);
    samples_ = block.first + static_cast<int64_t>(block.samples());
    seconds_ = static_cast<double>(samples_) * static_cast<double>(channels_) * block.deltaT;
    ringFill_ = block.ringFill;
  }
  void finish(int64_t taken) override { file_.finish(taken); }
  int64_t kept() const override { return file_.kept(); }

  ProgressState state() const {
    char line[160];
    std::snprintf(line, sizeof line, "%lld samples, %.1f s, %.1f MB written, ring %.0f%%",
                  static_cast<long long>(samples_), seconds_,
                  static_cast<double>(file_.bytesWritten()) / 1e6, ringFill_ * 100);
    const double done = planned_ > 0 ? static_cast<double>(samples_) / planned_ : 0.0;
    return ProgressState{"", done, line};
  }

 private:
  data::FileRecording& file_;
  size_t channels_ = 0;
  int64_t planned_ = 0;
  int64_t samples_ = 0;
  double seconds_ = 0.0;
  double ringFill_ = 0.0;
};

// SIGTERM ends a recording as Ctrl-C does, so that the file is closed whole.
std::atomic<Site*> gTerminating{nullptr};
std::atomic<host::WatchedDriver*> gTerminatingDriver{nullptr};
std::atomic<bool> gTerminated{false};

extern "C" void OnTerminate(int) {
  gTerminated.store(true);
  if (host::WatchedDriver* driver = gTerminatingDriver.load())
    driver->noteStop(host::StopFrom::Interrupt);
  if (Site* site = gTerminating.load()) site->requestStop();
}

class TerminateStop {
 public:
  TerminateStop(Site& site, host::WatchedDriver& driver) {
    gTerminating.store(&site);
    gTerminatingDriver.store(&driver);
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &previous_);
  }
  ~TerminateStop() {
    sigaction(SIGTERM, &previous_, nullptr);
    gTerminating.store(nullptr);
    gTerminatingDriver.store(nullptr);
  }
  TerminateStop(const TerminateStop&) = delete;
  TerminateStop& operator=(const TerminateStop&) = delete;

 private:
  struct sigaction previous_ {};
};

// The control's calls are watched as for every run; the recorder's own verdict says how
// many samples the file keeps and where the recording ended.
}  // namespace

int RunRecord(CliContext& cx, const RecordOptions& o) {
  RefuseDirection(o.control);
  const RecordingPlan plan = PlanOf(o);
  const data::DataFormat format = FormatOf(o);
  files::KeepRunningPastFileSizeLimit();
  std::unique_ptr<CliControl> c = MakeControl(o.control, cx.err);
  AnalogIO& control = c->control();
  RequireChannels(control);
  host::WatchedDriver& watched = c->site().watched();
  std::unique_ptr<data::FileRecording> file =
      data::OpenRecording(o.output, format, RunInfoOf(control), o.replace);
  WatchedSink sink(*file);
  RecordingVerdict recording;
  host::RunVerdict run;
  {
    Progress progress(cx.err, ::isatty(STDERR_FILENO) == 1,
                      [&sink](double) { return sink.state(); });
    c->site().watch([&progress] { progress.update(); });
    const host::InterruptStop interrupt(c->site(), watched, host::SecondInterrupt::EndsProcess);
    const TerminateStop terminate(c->site(), watched);
    run = host::JudgeRun(control, watched, [&] {
      recording = control.record(plan, sink);
      return Variant(int16_t{0});
    });
    c->site().watch({});
  }
  // A file's failure names the file itself.
  const std::string where = recording.end == RecordingEnd::SinkFailed
                                ? "kestrix record: "
                                : "kestrix record: " + o.output + ": ";
  if (!run.failedCalls.empty()) {
    const host::FailedCall& f = run.failedCalls.front();
    cx.err << "kestrix record: " << f.call << " failed with status " << f.status;
    if (!f.message.empty()) cx.err << " (" << f.message << ")";
    cx.err << "\n";
  }
  cx.err << where << recording.summary() << "\n";
  if (gTerminated.load()) return kExitTerminated;
  if (host::InterruptStop::interrupted()) return host::kExitCancelled;
  return recording.good && run.failedCalls.empty() ? host::kExitOk : host::kExitFailed;
}

}  // namespace kx::cli
