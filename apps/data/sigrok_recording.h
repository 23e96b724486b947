#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/recording_file.h"
#include "data/recording_sink.h"
#include "data/zip_in_place.h"

namespace kx::data {

// A recording as a sigrok session that grows in place: the members "version" and
// "metadata" of the block acquisition's session, and each channel's samples (float32
// volts) in numbered chunk members "analog-1-K-N" of kChunkSamples each, stored without
// compression so that a fast board does not wait on it. A chunk goes to the file when it
// is full, and, when a second has passed, as far as it is filled (the next write of that
// chunk replaces it), so at most one chunk per channel is held in memory. The member
// metadata is written last at each write, so the archive is a whole session after
// every one; the rest of the file stays where it is.
class SigrokRecording final : public FileRecording {
 public:
  // Samples per channel in one chunk member: 1 MiB of float32.
  static constexpr size_t kChunkSamples = size_t{1} << 18;

  SigrokRecording(const std::filesystem::path& file, RunInfo run, bool replace);

  void begin(const RecordingLayout& layout) override;
  void write(const RecordedBlock& block) override;
  void finish(int64_t samplesTaken) override;
  int64_t kept() const override { return kept_; }
  uint64_t bytesWritten() const override { return file_.size(); }

 private:
  void writeChunk();

  RecordingFile file_;
  RunInfo run_;
  std::optional<ZipInPlace> zip_;
  std::string metadata_;
  std::vector<std::vector<unsigned char>> chunks_;  // per channel, little-endian float32
  size_t filled_ = 0;                               // samples in the chunk being filled
  int64_t chunk_ = 1;                               // its number
  int64_t written_ = 0;                             // samples taken before this chunk
  int64_t kept_ = 0;  // samples in the archive as its last write left it
};

}  // namespace kx::data
