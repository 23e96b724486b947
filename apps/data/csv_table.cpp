#include "data/csv_table.h"

#include "automation/convert.h"
#include "engine/sample_time.h"

namespace kx::data {

namespace {

// The longest row of `channels` columns: every number at its longest, the commas and the
// newline.
size_t RowLimit(size_t channels) { return (channels + 1) * (kNumberTextSize + 1) + 1; }

}  // namespace

CsvRows::CsvRows(const ByteSink& sink, size_t channels)
    : sink_(sink), bytes_(kBlockSize + RowLimit(channels)) {}

void CsvRows::add(size_t row, size_t index, std::span<const std::span<const double>> columns,
                  double deltaT) {
  const Locale& c = Locale::C();
  char* p = NumberToChars(SampleTime(row, 0, columns.size(), deltaT), c, bytes_.data() + used_);
  for (const std::span<const double>& column : columns) {
    *p++ = ',';
    if (index < column.size()) p = NumberToChars(column[index], c, p);
  }
  *p++ = '\n';
  used_ = static_cast<size_t>(p - bytes_.data());
  if (used_ >= kBlockSize) flush();
}

void CsvRows::flush() {
  if (used_ > 0) sink_(std::string_view(bytes_.data(), used_));
  used_ = 0;
}

std::string CsvHeader(const AcquisitionView& view) {
  std::string header = "time";
  for (const ChannelView& c : view.channels) header.append(",").append(c.name);
  header += '\n';
  return header;
}

void WriteCsv(const AcquisitionView& view, const ByteSink& sink) {
  sink(CsvHeader(view));
  std::vector<std::span<const double>> columns;
  for (const ChannelView& channel : view.channels) columns.push_back(channel.volts);
  CsvRows rows(sink, columns.size());
  const size_t count = view.rows();
  for (size_t r = 0; r < count; ++r) rows.add(r, r, columns, view.deltaT);
  rows.flush();
}

}  // namespace kx::data
