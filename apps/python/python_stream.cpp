#include "python/python_stream.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/sample_time.h"
#include "python/python_control.h"
#include "python/python_errors.h"
#include "python/python_recording.h"

namespace kx::python {

namespace py = pybind11;

// Copies each block into an array of its own, since the recorder reuses its buffers, and
// tells the site how far the recording has come.
class Stream::Sink final : public RecordingSink {
 public:
  explicit Sink(PythonSite& site) : site_(site) {}

  void begin(const RecordingLayout& layout) override {
    channels_ = static_cast<int64_t>(layout.channels.size());
    planned_ = layout.plannedSamples;
  }
  void write(const RecordedBlock& block) override {
    const size_t samples = block.samples();
    py::array_t<double> volts({block.volts.size(), samples});
    double* out = volts.mutable_data();
    for (const std::span<const double> channel : block.volts) {
      std::copy(channel.begin(), channel.end(), out);
      out += samples;
    }
    volts.attr("flags").attr("writeable") = false;
    blocks.push_back(StreamBlock{block.first, std::move(volts), block.deltaT});
    const int64_t done = block.first + static_cast<int64_t>(samples);
    site_.reportProgress({done * channels_, planned_ * channels_});
  }
  void finish(int64_t taken) override { taken_ = taken; }
  int64_t kept() const override { return taken_; }

  std::deque<StreamBlock> blocks;

 private:
  PythonSite& site_;
  int64_t channels_ = 0;
  int64_t planned_ = 0;
  int64_t taken_ = 0;
};

py::array StreamBlock::times() const {
  const auto channels = static_cast<size_t>(volts.shape(0));
  const auto samples = static_cast<size_t>(volts.shape(1));
  py::array_t<double> times({channels, samples});
  auto t = times.mutable_unchecked<2>();
  for (size_t j = 0; j < channels; ++j) {
    for (size_t k = 0; k < samples; ++k) {
      t(static_cast<py::ssize_t>(j), static_cast<py::ssize_t>(k)) =
          SampleTime(static_cast<size_t>(first) + k, j, channels, deltaT);
    }
  }
  return times;
}

Stream::Stream(Control& control, AnalogIO& c, const RecordingPlan& plan)
    : control_(control), sink_(std::make_unique<Sink>(control.site_)) {
  control_.recordingStarts();
  recording_ = Raising([&] { return c.startRecording(plan, *sink_); });
}

// A stream that Python lets go (its generator closed or collected) stops its recording;
// a finalizer has nobody to raise to.
Stream::~Stream() {
  try {
    close();
  } catch (...) {
  }
}

void Stream::checkThread() const {
  if (std::this_thread::get_id() != control_.thread_) {
    throw std::runtime_error(
        "a kestrix recording is stepped only from the thread that created its control, "
        "which makes every driver call");
  }
}

std::optional<StreamBlock> Stream::next() {
  checkThread();
  while (sink_->blocks.empty() && recording_) {
    if (!Raising([&] { return recording_->step(); })) ended();
  }
  if (!sink_->blocks.empty()) {
    StreamBlock block = std::move(sink_->blocks.front());
    sink_->blocks.pop_front();
    return block;
  }
  if (outcome_) std::rethrow_exception(std::exchange(outcome_, nullptr));
  return std::nullopt;
}

// The board is cleared as soon as the recording has ended; how it ended is raised once
// the blocks before it have been handed back.
void Stream::ended() {
  const RecordingVerdict verdict = Raising([&] { return recording_->finish(); });
  recording_.reset();
  try {
    control_.recordingEnded(verdict, "");
  } catch (...) {
    outcome_ = std::current_exception();
  }
}

void Stream::close() {
  sink_->blocks.clear();
  if (!recording_) {
    outcome_ = nullptr;
    return;
  }
  checkThread();
  ended();
  outcome_ = nullptr;  // the program let it go: a stop is what it asked for
}

std::unique_ptr<Stream> Control::stream(std::optional<double> seconds,
                                        std::optional<int64_t> samples) {
  const RecordingPlan plan = PlanOf(seconds, samples);
  const std::shared_ptr<AnalogIO> c = readyToRecord();
  return std::make_unique<Stream>(*this, *c, plan);
}

}  // namespace kx::python
