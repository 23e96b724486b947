/*
 * Passes each trace's key and samples as one column to the CSV writer, then writes its text to the
 * user's file.
 */
#include "data/csv_export.h"

#include "host/user_file.h"
#include "kestrix/cli_csv.h"

namespace kx::wb {

std::string ChannelsCsv(const std::vector<Trace>& channels) {
  std::vector<host::CsvColumn> columns;
  for (const Trace& t : channels) columns.push_back({t.name, t.samples});
  // The first trace's deltaT times all rows.
  return host::WaveformCsv(columns, channels.empty() ? 0.0 : channels[0].deltaT);
}

void ExportCsv(const std::filesystem::path& file, const std::vector<Trace>& channels) {
  WriteUserFile(file, ChannelsCsv(channels));
}

}  // namespace kx::wb
