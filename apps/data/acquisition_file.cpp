#include "data/acquisition_file.h"

#include "automation/error.h"
#include "automation/text.h"
#include "data/csv_table.h"
#include "data/hdf5_file.h"
#include "data/sigrok_session.h"
#include "files/replace_file.h"

namespace kx::data {

std::optional<DataFormat> FormatOf(const std::filesystem::path& file) {
  // Only the last suffix counts, dot included: run.v2.SR gives .SR and so Sigrok. A file named
  // just .csv has no extension and gives none.
  const std::string suffix = file.extension().string();
  if (EqualsNoCase(suffix, ".csv")) return DataFormat::Csv;
  if (EqualsNoCase(suffix, ".sr")) return DataFormat::Sigrok;
  if (EqualsNoCase(suffix, ".h5")) return DataFormat::Hdf5;
  return std::nullopt;
}

void WriteAcquisition(DataFormat format, const AcquisitionView& view, int fd) {
  const ByteSink sink = [fd](std::string_view block) { files::WriteAll(fd, block); };
  switch (format) {
    case DataFormat::Csv:
      return WriteCsv(view, sink);
    case DataFormat::Sigrok:
      return WriteSigrokSession(view, sink);
    case DataFormat::Hdf5:
      // The HDF5 library opens files by name: this one leads to the open file itself.
      return WriteHdf5(view, "/proc/self/fd/" + std::to_string(fd));
  }
}

void WriteAcquisitionFile(const std::filesystem::path& file, const AcquisitionView& view) {
  const std::optional<DataFormat> format = FormatOf(file);
  if (!format) {
    Raise(files::kFileAccess, file.string() + ": cannot be saved (no format has its suffix; use " +
                                  kDataSuffixes + ")");
  }
  WriteAcquisitionFile(file, *format, view);
}

void WriteAcquisitionFile(const std::filesystem::path& file, DataFormat format,
                          const AcquisitionView& view) {
  files::ReplaceFileFrom(file, [&](int fd) { WriteAcquisition(format, view, fd); });
}

}  // namespace kx::data
