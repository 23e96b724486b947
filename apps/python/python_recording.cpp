// What every recording of the Python module shares, into a file or streamed: its plan,
// its start and its end, with the exceptions of a recording that is not good.
#include "python/python_recording.h"

#include "files/replace_file.h"
#include "host/watched_driver.h"
#include "python/python_control.h"
#include "python/python_errors.h"
#include "python/python_run_checks.h"

namespace kx::python {

namespace py = pybind11;

namespace {

// A recording that is not good: the board call that failed or overran, or the sink.
[[noreturn]] void ThrowRecording(const RecordingVerdict& v, const std::string& file) {
  if (v.end == RecordingEnd::SinkFailed)
    ThrowPython(AutomationError(files::kFileAccess, v.sinkError), file);
  if (v.stopped) {
    host::RunVerdict stopped;
    stopped.stopped = host::StopFrom::Host;
    ThrowVerdict(stopped);
  }
  host::RunVerdict failed;
  failed.failedCalls.push_back({v.failedCall, v.status, host::DriverMessage(v.status)});
  ThrowVerdict(failed);
}

}  // namespace

RecordingPlan PlanOf(std::optional<double> seconds, std::optional<int64_t> samples) {
  if (seconds.has_value() == samples.has_value())
    throw py::value_error("a recording ends after a duration or after samples: give one of them");
  if (seconds && !(*seconds > 0))
    throw py::value_error("a duration is a number of seconds above 0");
  if (samples && *samples < 1) throw py::value_error("a recording takes at least 1 sample");
  return RecordingPlan{samples, seconds};
}

std::shared_ptr<AnalogIO> Control::readyToRecord() {
  const std::shared_ptr<AnalogIO> c = live();
  if (Raising([&] { return c->Channels()->Count(); }) == 0)
    throw py::value_error("a recording needs channels: set ChannelString");
  RefuseOrWarnBeforeRun(*c);
  return c;
}

void Control::recordingStarts() {
  site_.takeFailure();
  site_.startRun(std::nullopt,
                 [this](RunProgress p) { events_->dispatch("Progress", p.done, p.total); });
  site_.operationStarted();
}

void Control::recordingEnded(const RecordingVerdict& verdict, const std::string& file) {
  site_.operationEnded(Variant(int32_t{0}), std::nullopt);
  site_.endRun();
  const host::RunVerdict* watched = site_.verdict();
  const bool good = verdict.good && !(watched && !watched->failedCalls.empty());
  verdict_ = good ? "good" : verdict.summary();
  if (releaseAsked_) endRelease();
  if (std::optional<py::error_already_set> failure = site_.takeFailure()) throw *failure;
  if (watched && !watched->failedCalls.empty()) ThrowVerdict(*watched);
  if (!verdict.good) ThrowRecording(verdict, file);
}

}  // namespace kx::python
