#include <gtest/gtest.h>

#include "automation/error.h"
#include "cli/cli_progress.h"
#include "data/csv_table.h"
#include "host/csv.h"
#include "host/exit_status.h"
#include "host/wave.h"

namespace kx::test {
namespace {

using host::ReadCsvColumn;

TEST(CliCsv, AWaveformTableReadsBackColumnByColumn) {
  const std::vector<double> ch0{0.5, -1.25, 1e-7}, ch3{2, 3};
  data::AcquisitionView view;
  view.channels = {{"0", "ch0", 0, 1, ch0}, {"3", "ch3", 3, 1, ch3}};
  view.deltaT = 0.0002;
  std::string table;
  data::WriteCsv(view, [&](std::string_view block) { table += block; });
  EXPECT_EQ(table,
            "time,ch0,ch3\n"
            "0,0.5,2\n"
            "0.0004,-1.25,3\n"
            "0.0008,1E-07,\n");
  EXPECT_EQ(ReadCsvColumn(table, "t.csv", std::nullopt), ch0);
  EXPECT_EQ(ReadCsvColumn(table, "t.csv", "ch3").size(), 2u);
}

TEST(CliCsv, ColumnsAreFoundByNameOrPositionAndFaultsNameTheLine) {
  const std::string table = "a, \"b\"\r\n1, 2\r\n\r\n3,4\r\n";
  EXPECT_EQ(ReadCsvColumn(table, "t.csv", "b"), (std::vector<double>{2, 4}));
  EXPECT_EQ(ReadCsvColumn(table, "t.csv", "1"), (std::vector<double>{1, 3}));
  struct Case {
    std::string text;
    std::optional<std::string> column;
    int32_t number;
    std::string message;
  };
  const Case cases[] = {
      {"a\n1\nx\n", std::nullopt, err::TypeMismatch, "t.csv:3: column 1 holds no number"},
      {"a,b\n1\n1,2\n", "b", err::TypeMismatch,
       "t.csv:3: column 2 goes on after its empty field on line 2"},
      {"a\n1\n", "z", err::SubscriptRange, "t.csv: the table has no column z"},
      {"a\n1\n", "2", err::SubscriptRange, "t.csv: the table has no column 2"},
      {"time\n1\n", std::nullopt, err::SubscriptRange,
       "t.csv: the table has no column other than time"},
      {"\n\n", std::nullopt, err::SubscriptRange, "t.csv: the table is empty"},
  };
  for (const Case& c : cases) {
    try {
      ReadCsvColumn(c.text, "t.csv", c.column);
      ADD_FAILURE() << c.message;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), c.number) << c.message;
      EXPECT_EQ(e.description(), c.message);
    }
  }
}

TEST(CliWave, ShapesStartAtPhaseZero) {
  const host::WaveSpec triangle = host::ParseWave("triangle:1:2:0.5");
  EXPECT_EQ(host::WaveSamples(triangle, 5, 4.0), (std::vector<double>{0.5, 2.5, 0.5, -1.5, 0.5}));
  const host::WaveSpec square = host::ParseWave("square:1:1");
  EXPECT_EQ(host::WaveSamples(square, 4, 4.0), (std::vector<double>{1, 1, -1, -1}));
  const std::vector<double> sine = host::WaveSamples(host::ParseWave("sine:1:3"), 4, 4.0);
  EXPECT_NEAR(sine[1], 3.0, 1e-12);
  EXPECT_NEAR(sine[3], -3.0, 1e-12);
  for (const char* bad :
       {"sine", "sine:1", "saw:1:1", "sine:0:1", "sine:x:1", "sine:1:1:1:1", "sine:1:nan"}) {
    EXPECT_THROW(host::ParseWave(bad), host::UsageError) << bad;
  }
}

TEST(CliProgress, AWaitShowsTheStatusLineAndABarThePartDone) {
  EXPECT_EQ(cli::Progress::Line(12.34, {"Waiting for digital trigger at PFI0", 0, ""}),
            "Waiting for digital trigger at PFI0  12.3 s");
  EXPECT_EQ(cli::Progress::Line(1.0, {"", 0.5, "iteration 2 of 4"}),
            "[###############...............] 50%  1.0 s  iteration 2 of 4");
  EXPECT_EQ(cli::Progress::Line(9.0, {"", 3.0, ""}),
            "[##############################] 100%  9.0 s");
}

}  // namespace
}  // namespace kx::test
