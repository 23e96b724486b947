#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "data/acquisition_file.h"
#include "data/acquisition_view.h"
#include "engine/recorder.h"

namespace kx::data {

// A recording's file in one of the acquisition formats, written block by block as the
// recorder hands them on, in memory that does not grow with the recording's length:
// - CSV: the block acquisition's header and rows, the same bytes for the same samples,
//   whole lines per write;
// - HDF5: the block acquisition's dataset /acquisition/volts with its attributes, its
//   sample dimension extendable and chunked (uncompressed, for speed), the attribute
//   sample_count (samples per channel) kept with each block; written in SWMR mode, so
//   that a reader opening it with swmr=True sees it grow;
// - sigrok session: the format's numbered chunk members per channel
//   ("analog-1-K-N"), the member metadata written again after each chunk.
// Each file follows RecordingFile's rules (created exclusively, in place, synced at
// least once a second and at the end). A sink that cannot write raises
// "Path/File access error" (75) naming the file.
class FileRecording : public RecordingSink {
 public:
  // The bytes the file holds so far.
  virtual uint64_t bytesWritten() const = 0;
};

// Creates FILE for a recording in `format` (refused when it exists, unless `replace`).
// `run` describes the board and the start, as for a block acquisition's file.
std::unique_ptr<FileRecording> OpenRecording(const std::filesystem::path& file, DataFormat format,
                                             RunInfo run, bool replace);

// A recording's layout as the block writers see an acquisition: its channels (with no
// samples), DeltaT, the run's description and the trigger settings.
AcquisitionView LayoutView(const RecordingLayout& layout, const RunInfo& run);

}  // namespace kx::data
