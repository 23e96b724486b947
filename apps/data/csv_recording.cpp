#include "data/csv_recording.h"

namespace kx::data {

CsvRecording::CsvRecording(const std::filesystem::path& file, RunInfo run, bool replace)
    : file_(file, replace),
      run_(std::move(run)),
      toFile_([this](std::string_view bytes) { file_.write(bytes); }) {}

void CsvRecording::begin(const RecordingLayout& layout) {
  file_.write(CsvHeader(LayoutView(layout, run_)));
  file_.mark();
  rows_.emplace(toFile_, layout.channels.size());
}

void CsvRecording::write(const RecordedBlock& block) {
  const size_t n = block.samples();
  for (size_t i = 0; i < n; ++i)
    rows_->add(static_cast<size_t>(block.first) + i, i, block.volts, block.deltaT);
  rows_->flush();
  file_.mark();
  kept_ += static_cast<int64_t>(n);
  if (file_.syncDue()) file_.sync(true);
}

void CsvRecording::finish(int64_t) { file_.close(kept_ > 0); }

}  // namespace kx::data
