#pragma once

#include <filesystem>
#include <optional>

#include "data/hdf5_handles.h"
#include "data/recording_file.h"
#include "data/recording_sink.h"

namespace kx::data {

// A recording as the block acquisition's HDF5 dataset, grown a block at a time: the
// sample dimension is unlimited and chunked by channel (uncompressed, a chunk per block
// of the recorder where it can), the attribute
// sample_count says how many samples per channel the file holds, and the file is in
// SWMR mode from the first block on, so that h5py (swmr=True, then refresh()) reads it
// while it grows. The library writes through its own descriptor of the recording's file
// (RecordingFile::openName); each block is flushed from its caches to the file, and the
// file is synced at least once a second. A file left by a crash is read up to its last flush; a
// library that finds it marked as still open is told otherwise by `h5clear -s FILE`.
class Hdf5Recording final : public FileRecording {
 public:
  Hdf5Recording(const std::filesystem::path& file, RunInfo run, bool replace);
  ~Hdf5Recording() override;

  void begin(const RecordingLayout& layout) override;
  void write(const RecordedBlock& block) override;
  void finish(int64_t samplesTaken) override;
  int64_t kept() const override { return kept_; }
  uint64_t bytesWritten() const override { return file_.size(); }

 private:
  void flush();
  // After a failure: the file stays as the last flush left it (hdf5::Discard).
  void seal() noexcept;
  // The library's objects, closed in the reverse order of their making.
  struct Objects {
    hdf5::Handle file;
    hdf5::Handle group;
    hdf5::Handle dataset;
    hdf5::Handle count;  // the attribute sample_count
  };

  RecordingFile file_;
  RunInfo run_;
  std::optional<Objects> h5_;
  hsize_t channels_ = 0;
  int64_t samples_ = 0;  // in the dataset
  int64_t kept_ = 0;     // as the last flush left them in the file
};

}  // namespace kx::data
