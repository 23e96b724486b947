/*
 * Pins the text that WriteCsv produces, byte for byte. ViewOfColumns lays a view over plain
 * vectors, and Table collects the blocks that WriteCsv hands to its callback, with their sizes if
 * asked. One test compares a small table of difficult numbers with literal text; the other builds
 * a large table a second way, through NumberToText and SampleTime, and also checks how it was cut
 * into blocks.
 */
#include "data/csv_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "automation/convert.h"
#include "engine/sample_time.h"

namespace kx::data {
namespace {

// The view refers to the vectors in columns and does not copy them, so they must outlive it. names
// needs at least one entry for each column.
AcquisitionView ViewOfColumns(const std::vector<std::vector<double>>& columns,
                              const std::vector<std::string>& names, double deltaT) {
  AcquisitionView view;
  for (size_t k = 0; k < columns.size(); ++k)
    view.channels.push_back({std::to_string(k), names[k], 0, 1, columns[k]});
  view.deltaT = deltaT;
  return view;
}

std::string Table(const AcquisitionView& view, std::vector<size_t>* blocks = nullptr) {
  std::string text;
  WriteCsv(view, [&](std::string_view block) {
    // The block is copied at once, so nothing here depends on its memory after the callback
    // returns.
    text += block;
    if (blocks) blocks->push_back(block.size());
  });
  return text;
}

// The bytes that the tables have always had for numbers at the edges of the doubles:
// both zeros, subnormals, the largest doubles, values that need 17 digits to come back,
// the infinities and NaN, and a time column whose steps need 17 digits. A shorter column
// leaves its later fields empty.
TEST(CsvTable, NumbersAtTheEdgesKeepTheirBytes) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> edges{-0.0,
                                  0.0,
                                  5e-324,
                                  2.2250738585072009e-308,
                                  2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  -1.7976931348623157e308,
                                  0.30000000000000004,
                                  0.1,
                                  1.0 / 3,
                                  -2.0 / 3,
                                  123456789012345678.0,
                                  1e21,
                                  1e-7,
                                  1.5,
                                  -2,
                                  9007199254740993.0,
                                  1e15,
                                  1e16,
                                  999999999999999.9,
                                  0.000123456789012345678,
                                  inf,
                                  -inf,
                                  std::nan("")};
  const std::vector<double> shorter{4.35, -1.25, 1e-300};
  // The braced columns are temporaries that live until the end of this full expression, which
  // covers the call of Table; a view kept in a variable would outlast them. Numbers carry at most
  // 15 significant digits, so 0.30000000000000004 reads 0.3, 999999999999999.9 reads 1E+15, and
  // both zeros read 0. With two channels the time step is 2 x 3.33E-06 = 6.67E-06, and after three
  // rows the shorter column has only its comma.
  EXPECT_EQ(Table(ViewOfColumns({edges, shorter}, {"ch0", "ch7"}, 1.0 / 3 * 1e-5)),
            "time,ch0,ch7\n"
            "0,0,4.35\n"
            "6.66666666666667E-06,0,-1.25\n"
            "1.33333333333333E-05,4.94065645841247E-324,1E-300\n"
            "2E-05,2.2250738585072E-308,\n"
            "2.66666666666667E-05,2.2250738585072E-308,\n"
            "3.33333333333333E-05,1.79769313486232E+308,\n"
            "4E-05,-1.79769313486232E+308,\n"
            "4.66666666666667E-05,0.3,\n"
            "5.33333333333333E-05,0.1,\n"
            "6E-05,0.333333333333333,\n"
            "6.66666666666667E-05,-0.666666666666667,\n"
            "7.33333333333333E-05,1.23456789012346E+17,\n"
            "8E-05,1E+21,\n"
            "8.66666666666667E-05,1E-07,\n"
            "9.33333333333333E-05,1.5,\n"
            "0.0001,-2,\n"
            "0.000106666666666667,9.00719925474099E+15,\n"
            "0.000113333333333333,1E+15,\n"
            "0.00012,1E+16,\n"
            "0.000126666666666667,1E+15,\n"
            "0.000133333333333333,0.000123456789012346,\n"
            "0.00014,inf,\n"
            "0.000146666666666667,-inf,\n"
            "0.000153333333333333,nan,\n");
}

// A table larger than a block arrives in blocks of about the block size, and joined they
// are the table row by row.
TEST(CsvTable, ALargeTableStreamsInBlocksThatJoinToEveryRow) {
  const size_t rows = 200000;
  std::vector<std::vector<double>> columns(3, std::vector<double>(rows));
  for (size_t r = 0; r < rows; ++r) {
    // Each cell gets the sine of a different number, so a swapped column or a lost row at a block
    // boundary changes the text.
    for (size_t k = 0; k < 3; ++k) columns[k][r] = std::sin(static_cast<double>(r * 3 + k)) * 10;
  }
  std::vector<size_t> blocks;
  const std::string text = Table(ViewOfColumns(columns, {"a", "b", "c"}, 2.5e-7), &blocks);
  ASSERT_GT(blocks.size(), 3u);
  // The first and last blocks are left out; the last holds whatever remains and may be small. A
  // block may pass kBlockSize by less than 256 bytes, which is more than one row of four such
  // numbers needs.
  for (size_t i = 1; i + 1 < blocks.size(); ++i) {
    EXPECT_GE(blocks[i], kBlockSize);
    EXPECT_LT(blocks[i], kBlockSize + 256);
  }
  std::string expected = "time,a,b,c\n";
  for (size_t r = 0; r < rows; ++r) {
    // A row's time advances by all three channels: row 2 is at 2 x 3 x 2.5e-7 = 1.5e-6.
    expected += NumberToText(SampleTime(r, 0, 3, 2.5e-7), Locale::C());
    for (size_t k = 0; k < 3; ++k)
      expected.append(",").append(NumberToText(columns[k][r], Locale::C()));
    expected += '\n';
  }
  EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace kx::data
