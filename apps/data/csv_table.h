#pragma once

#include <span>
#include <string>
#include <vector>

#include "data/acquisition_view.h"
#include "data/byte_sink.h"

namespace kx::data {

// An acquisition as a CSV table, streamed to `sink` in blocks: the header "time" and
// the channels' names, then one row per sample of the scan, each row's time that of its
// scan's first conversion, in seconds. Numbers as the tables write them (NumberToText:
// shortest form, up to 15 significant digits, a point). A shorter channel leaves its
// later fields empty.
void WriteCsv(const AcquisitionView& view, const ByteSink& sink);

// The pieces of that table, for writers that make it a block at a time (a recording),
// so that both give the same bytes for the same samples.

// The header line, with its newline.
std::string CsvHeader(const AcquisitionView& view);

// Rows of the table formatted into one buffer and handed to the sink whole, whenever a
// block is full: the sink only ever sees whole lines.
class CsvRows {
 public:
  CsvRows(const ByteSink& sink, size_t channels);
  // Row `row` of the table (its time is that of the row's first conversion) with the
  // samples at `index` of each column; a column that ends before it leaves its field
  // empty.
  void add(size_t row, size_t index, std::span<const std::span<const double>> columns,
           double deltaT);
  // Hands on what is held.
  void flush();

 private:
  const ByteSink& sink_;
  std::vector<char> bytes_;
  size_t used_ = 0;
};

}  // namespace kx::data
