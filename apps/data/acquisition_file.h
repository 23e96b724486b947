#pragma once

#include <filesystem>
#include <optional>

#include "data/acquisition_view.h"
#include "data/byte_sink.h"

namespace kx::data {

// The files an acquisition can be written as, chosen by the file's suffix.
enum class DataFormat { Csv, Sigrok, Hdf5 };

// What the suffixes are, for help texts and messages.
inline constexpr const char* kDataSuffixes = ".csv (CSV table), .sr (sigrok session), .h5 (HDF5)";

// The format that FILE's suffix names (.csv, .sr, .h5, in any case), or none.
std::optional<DataFormat> FormatOf(const std::filesystem::path& file);

// Writes the acquisition in `format` to the open, empty file `fd`, block by block.
void WriteAcquisition(DataFormat format, const AcquisitionView& view, int fd);

// Writes the acquisition to FILE in the format its suffix names, through the one writer
// of user files: a failure leaves no partial file and the previous one whole. Raises
// "Path/File access error" (75) naming FILE, also for a suffix that names no format.
void WriteAcquisitionFile(const std::filesystem::path& file, const AcquisitionView& view);
// The same in the given format, whatever the suffix.
void WriteAcquisitionFile(const std::filesystem::path& file, DataFormat format,
                          const AcquisitionView& view);

}  // namespace kx::data
