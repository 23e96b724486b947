#pragma once

#include <filesystem>
#include <optional>

#include "data/csv_table.h"
#include "data/recording_file.h"
#include "data/recording_sink.h"

namespace kx::data {

// A recording as the block acquisition's CSV table: its header at the start, then each
// block's rows, whole lines per write; a write that fails leaves the file at the end of
// the last block.
class CsvRecording final : public FileRecording {
 public:
  CsvRecording(const std::filesystem::path& file, RunInfo run, bool replace);

  void begin(const RecordingLayout& layout) override;
  void write(const RecordedBlock& block) override;
  void finish(int64_t samplesTaken) override;
  int64_t kept() const override { return kept_; }
  uint64_t bytesWritten() const override { return file_.size(); }

 private:
  RecordingFile file_;
  RunInfo run_;
  ByteSink toFile_;
  std::optional<CsvRows> rows_;
  int64_t kept_ = 0;  // the rows of the blocks written whole
};

}  // namespace kx::data
