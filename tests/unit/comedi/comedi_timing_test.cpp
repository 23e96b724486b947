// The clocks the backend chooses on an E-series board, whose command test follows the
// kernel's driver: a rate gets the clock nearest it that the board keeps exactly, one
// channel is timed by the scan clock down to the scan clock's limit, a scan of several
// channels slower than the conversion clock reaches is refused in words, and the 611x
// converts a scan's channels at once as its driver requires.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/timebases.h"
#include "comedi/comedi_driver.h"
#include "comedi/eseries_comedi.h"

namespace kx::test {
namespace {

struct Board {
  explicit Board(ESeriesBoard kind)
      : api(kind), driver(api, {}, [this](std::string_view line) { lines.emplace_back(line); }) {
    int32_t code = 0;
    EXPECT_EQ(driver.Get_DAQ_Device_Info(1, kInfoDeviceTypeCode, code), 0);
  }
  ESeriesComedi api;
  std::vector<std::string> lines;
  comedi::ComediDriver driver;
};

TEST(ComediTiming, OneChannelGetsTheExactClockNearestItsRate) {
  struct Case {
    ESeriesBoard board;
    double rate;
    int64_t periodNs;
    unsigned convertNs;
  };
  const Case cases[] = {
      {kPciMio16E4, 3000, 333350, 2000},     {kPciMio16E4, 7000, 142850, 2000},
      {kPciMio16E4, 30000, 33350, 2000},     {kPciMio16E4, 300000, 3350, 2000},
      {kPciMio16E4, 100, 10'000'000, 2000},  {kPciMio16E4, 2, 500'000'000, 2000},
      {kPciMio16E4, 1.5, 666'700'000, 2000}, {kPci6110, 1000, 1'000'000, 0},
      {kPci6110, 250000, 4000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.board.name) + " at " + std::to_string(c.rate));
    Board b(c.board);
    int16_t timebase = 0, interval = 0;
    ASSERT_EQ(b.driver.DAQ_Rate(c.rate, 0, timebase, interval), 0);
    EXPECT_EQ(board::ClockPeriod(timebase, interval), c.periodNs);
    std::vector<int16_t> raw(100);
    ASSERT_EQ(b.driver.DAQ_Start(1, 0, 1, raw, 100, timebase, interval), 0);
    EXPECT_EQ(b.api.started.scan_begin_arg, c.periodNs);
    EXPECT_EQ(b.api.started.convert_arg, c.convertNs);
    EXPECT_EQ(b.driver.DAQ_Clear(1), 0);
    EXPECT_TRUE(b.lines.empty()) << b.lines.front();
  }
}

TEST(ComediTiming, AScanConvertsItsChannelsAtTheRateAsTheBoardAllows) {
  const int16_t channels[] = {0, 1};
  const int16_t gains[] = {1, 1};
  struct Case {
    ESeriesBoard board;
    double rate;
    int16_t status;
    unsigned convertNs;
    unsigned scanNs;
  };
  const Case cases[] = {
      {kPciMio16E4, 100000, 0, 10000, 20000},
      {kPciMio16E4, 3000, 0, 333350, 666700},
      {kPci6110, 100000, 0, 0, 20000},
      {kPciMio16E4, 200, board::status::kBadRate, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.board.name) + " at " + std::to_string(c.rate));
    Board b(c.board);
    int16_t timebase = 0, interval = 0;
    ASSERT_EQ(b.driver.DAQ_Rate(c.rate, 0, timebase, interval), 0);
    // The control also asks for a scan rate of 1 S/s, beyond the E-series, and then runs
    // with a scan interval of 0: that refusal is no fault of the run.
    int16_t scanTimebase = 0, scanInterval = 0;
    b.driver.DAQ_Rate(1.0, 0, scanTimebase, scanInterval);
    ASSERT_EQ(b.driver.SCAN_Setup(1, 2, channels, gains), 0);
    std::vector<int16_t> raw(200);
    ASSERT_EQ(b.driver.SCAN_Start(1, raw, 200, timebase, interval, 0, 0), c.status);
    if (c.status == 0) {
      EXPECT_EQ(b.api.started.convert_arg, c.convertNs);
      EXPECT_EQ(b.api.started.scan_begin_arg, c.scanNs);
      EXPECT_EQ(b.driver.DAQ_Clear(1), 0);
      EXPECT_TRUE(b.lines.empty()) << b.lines.front();
    } else {
      EXPECT_EQ(b.api.running, 0);
      ASSERT_EQ(b.lines.size(), 1u);
      EXPECT_NE(b.lines[0].find("at most 3.27675 ms apart"), std::string::npos) << b.lines[0];
      EXPECT_NE(b.lines[0].find("at least 305.18 S/s"), std::string::npos) << b.lines[0];
    }
  }
}

// A rate beyond the board's clocks is refused naming the nearest it can, and that rate
// is then taken.
TEST(ComediTiming, ARateBeyondTheBoardNamesTheNearestItCan) {
  const std::pair<double, const char*> cases[] = {
      {1e6, "the nearest rate it can: 500000 S/s"},
      {1.0, "the nearest rate it can: 1.19218 S/s"},
  };
  for (const auto& [rate, named] : cases) {
    Board b(kPciMio16E4);
    int16_t timebase = 0, interval = 0;
    EXPECT_EQ(b.driver.DAQ_Rate(rate, 0, timebase, interval), board::status::kBadRate);
    EXPECT_TRUE(b.lines.empty());  // told by the start that has no clock
    std::vector<int16_t> raw(10);
    EXPECT_EQ(b.driver.DAQ_Start(1, 0, 1, raw, 10, 0, 0), board::status::kBadRate);
    ASSERT_EQ(b.lines.size(), 1u);
    EXPECT_NE(b.lines[0].find(named), std::string::npos) << b.lines[0];
    const double nearest = std::stod(b.lines[0].substr(b.lines[0].rfind(": ") + 2));
    EXPECT_EQ(b.driver.DAQ_Rate(nearest, 0, timebase, interval), 0) << nearest;
  }
}

TEST(ComediTiming, AGenerationGetsTheExactUpdateClockNearestItsRate) {
  Board b(kPciMio16E4);
  const std::vector<double> volts = {0.0, 1.0};
  std::vector<int16_t> raw(2);
  const int16_t channels[] = {0};
  int16_t timebase = 0;
  int32_t interval = 0;
  ASSERT_EQ(b.driver.WFM_Scale(1, 0, 2, 1.0, volts, raw), 0);
  ASSERT_EQ(b.driver.WFM_Load(1, 1, channels, raw, 2, 5, 0), 0);
  ASSERT_EQ(b.driver.WFM_Rate(3000, 0, timebase, interval), 0);
  EXPECT_EQ(board::ClockPeriod(timebase, interval), 333350);
  ASSERT_EQ(b.driver.WFM_ClockRate(1, 1, 0, timebase, interval, 0), 0);
  ASSERT_EQ(b.driver.WFM_Group_Control(1, 1, 1), 0);
  EXPECT_EQ(b.api.started.scan_begin_arg, 333350u);
  EXPECT_EQ(b.driver.WFM_Group_Control(1, 1, 0), 0);
  EXPECT_EQ(b.driver.WFM_Rate(2e6, 0, timebase, interval), board::status::kBadRate);
  EXPECT_EQ(b.driver.WFM_ClockRate(1, 1, 0, 0, 0, 0), board::status::kBadRate);
  ASSERT_EQ(b.lines.size(), 1u);
  EXPECT_NE(b.lines[0].find("2000000 S/s is beyond"), std::string::npos) << b.lines[0];
}

}  // namespace
}  // namespace kx::test
