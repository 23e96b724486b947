// Control::record: a continuous recording into a file, as `kestrix record` makes it.
#include "automation/convert.h"
#include "data/acquisition_file.h"
#include "data/recording_sink.h"
#include "devices/records.h"
#include "host/face_access.h"
#include "host/late_bound.h"
#include "python/python_control.h"
#include "python/python_errors.h"
#include "python/python_recording.h"

namespace kx::python {

namespace py = pybind11;

namespace {

// The file's sink, which tells the site how far the recording has come.
class ProgressSink final : public RecordingSink {
 public:
  ProgressSink(data::FileRecording& file, PythonSite& site) : file_(file), site_(site) {}

  void begin(const RecordingLayout& layout) override {
    channels_ = static_cast<int64_t>(layout.channels.size());
    planned_ = layout.plannedSamples;
    file_.begin(layout);
  }
  void write(const RecordedBlock& block) override {
    file_.write(block);
    const int64_t samples = block.first + static_cast<int64_t>(block.samples());
    site_.reportProgress({samples * channels_, planned_ * channels_});
  }
  void finish(int64_t taken) override { file_.finish(taken); }
  int64_t kept() const override { return file_.kept(); }

 private:
  data::FileRecording& file_;
  PythonSite& site_;
  int64_t channels_ = 0;
  int64_t planned_ = 0;
};

// The board and the start, for the file's description.
data::RunInfo RunInfoOf(AnalogIO& c) {
  data::RunInfo run;
  const std::string key = ToText(host::Get(c, "ActiveDevice"), Locale::C());
  if (const Variant* record = c.InstalledDevices()->FindKey(key)) {
    if (const auto board = ObjectAs<KestrixDAQDevice>(*record)) {
      run.board = board->DevType;
      run.boardType = board->DevTypeCode;
    }
  }
  run.firstConversion = std::chrono::system_clock::now();
  return run;
}

}  // namespace

int64_t Control::record(const std::string& file, std::optional<double> seconds,
                        std::optional<int64_t> samples, bool replace) {
  const RecordingPlan plan = PlanOf(seconds, samples);
  const std::optional<data::DataFormat> format = data::FormatOf(file);
  if (!format) {
    throw py::value_error(file + ": its suffix names no format; use " + data::kDataSuffixes);
  }
  const std::shared_ptr<AnalogIO> c = readyToRecord();
  std::unique_ptr<data::FileRecording> recording =
      Raising(file, [&] { return data::OpenRecording(file, *format, RunInfoOf(*c), replace); });
  ProgressSink sink(*recording, site_);
  recordingStarts();
  RecordingVerdict verdict;
  Raising(file, [&] { verdict = c->record(plan, sink); });
  recording.reset();
  recordingEnded(verdict, file);
  return verdict.samplesKept;
}

}  // namespace kx::python
