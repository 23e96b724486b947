/*
 * Pins the text of the driver log. The first tests check the formatting functions alone: numbers,
 * quoted texts and a whole call line. The fixture then puts a LoggingDriver in front of a
 * ScriptDriver, so that a call goes through to the script, its status comes back, and one line
 * lands in a vector. The log shows inputs and the status; values returned through reference
 * parameters are left out.
 */
#include "log/logging_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "script/script_driver.h"

namespace kx {
namespace {

// This format changes to an exponent below 1e-4 and from 1e15 up, so 0.0001 and 100000 stay plain
// while 1e-06 and 1e+15 do not. The values sit on both sides of those limits, and -0.0 keeps its
// sign.
TEST(LogLine, DoublesPrintAsPercent15g) {
  const double values[] = {0.1,
                           1e-06,
                           10000.0,
                           1e15,
                           1e16,
                           123456789012345678.0,
                           -0.0,
                           2.5,
                           1.0 / 3,
                           -1e-300,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(),
                           100000.0,
                           0.0001};
  for (double v : values) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.15g", v);
    EXPECT_EQ(FormatDouble(v), expected);
  }
}

// A user locale with a decimal comma must not reach the log.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(LogLine, DoublesIgnoreTheGlobalLocale) {
  // The new locale owns the facet and deletes it, so there is no delete here. The old global
  // locale returns before the check, so that neither a failure message nor a later test runs with
  // the comma.
  const std::locale previous = std::locale::global(std::locale(std::locale(), new CommaDecimal));
  const std::string text = FormatDouble(0.5);
  std::locale::global(previous);
  EXPECT_EQ(text, "0.5");
}

TEST(LogLine, TextsAreQuotedWithEscapes) {
  EXPECT_EQ(QuoteText("AI_VRead"), "\"AI_VRead\"");
  // The expected text is a raw string, so its backslashes are real characters. Newlines must be
  // escaped to keep one call on one line of the log.
  EXPECT_EQ(QuoteText("a\"b\\c\nd\te"), R"("a\"b\\c\nd\te")");
  EXPECT_EQ(QuoteText(""), "\"\"");
}

TEST(LogLine, CallLine) {
  const std::vector<int16_t> list = {0, 5, -2};
  EXPECT_EQ(FormatDriverCall("X", {}, -10), "driver X() = -10");
  // The argument types matter, as each picks its own form. Values gives only a length, for sample
  // buffers, while List prints its elements and gives [] when empty.
  EXPECT_EQ(FormatDriverCall("X",
                             {int16_t{-3}, int32_t{70000}, 0.25, std::string_view("t"),
                              LogArg::Values(7), LogArg::List(list), LogArg::List({})},
                             0),
            "driver X(-3, 70000, 0.25, \"t\", [7 values], [0, 5, -2], []) = 0");
}

// Every call goes through a logging driver in front of a script driver.
class LoggingDriverTest : public ::testing::Test {
 protected:
  ScriptDriver script;
  std::vector<std::string> lines;
  // The driver refers to script, and its callback appends to lines, so both are declared first and
  // are destroyed after it.
  LoggingDriver driver{script, [this](std::string line) { lines.push_back(std::move(line)); }};
};

TEST_F(LoggingDriverTest, RecordsEachCallInInterfaceOrder) {
  std::vector<int16_t> raw(1000);
  std::vector<double> volts(1000);
  const std::vector<int16_t> channels = {0, 5, 2}, gains = {1, 10, 100}, out = {3};
  double reading = 0;
  int16_t stopped = 0, timebase = 0, interval = 0;
  int32_t count = 0, iterations = 0, value = 0;
  // The list has one case for each of the 21 operations. Two calls fail by design: no board was
  // added, so the type query gives -1, and a rate of 1e-06 needs an interval of 10000 / 1e-06 =
  // 1e10, too large for 32 bits, which gives -10093. Failed calls are logged like the others.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { driver.AI_VRead(1, 0, 1, reading); }, "driver AI_VRead(1, 0, 1) = 0"},
      {[&] { driver.AO_VWrite(2, 1, 0.1); }, "driver AO_VWrite(2, 1, 0.1) = 0"},
      {[&] { driver.DAQ_Config(1, 1, 0); }, "driver DAQ_Config(1, 1, 0) = 0"},
      {[&] { driver.DAQ_Start(1, 0, 1, raw, 1000, 3, 10); },
       "driver DAQ_Start(1, 0, 1, [1000 values], 1000, 3, 10) = 0"},
      {[&] { driver.DAQ_Check(1, stopped, count); }, "driver DAQ_Check(1) = 0"},
      {[&] { driver.DAQ_Clear(1); }, "driver DAQ_Clear(1) = 0"},
      {[&] { driver.DAQ_VScale(1, 0, 1, 1.0, 0.0, 1000, raw, volts); },
       "driver DAQ_VScale(1, 0, 1, 1, 0, 1000, [1000 values], [1000 values]) = 0"},
      {[&] { driver.SCAN_Setup(1, 3, channels, gains); },
       "driver SCAN_Setup(1, 3, [0, 5, 2], [1, 10, 100]) = 0"},
      {[&] { driver.SCAN_Start(1, raw, 999, 3, 10, 3, 0); },
       "driver SCAN_Start(1, [1000 values], 999, 3, 10, 3, 0) = 0"},
      {[&] { driver.Select_Signal(1, 20900, 28100, 18100); },
       "driver Select_Signal(1, 20900, 28100, 18100) = 0"},
      {[&] { driver.Configure_HW_Analog_Trigger(1, 27050, 0, 160, 11020, 28100); },
       "driver Configure_HW_Analog_Trigger(1, 27050, 0, 160, 11020, 28100) = 0"},
      {[&] { driver.WFM_Scale(1, 3, 4, 1.0, std::span(volts).first(4), std::span(raw).first(4)); },
       "driver WFM_Scale(1, 3, 4, 1, [4 values], [4 values]) = 0"},
      {[&] { driver.WFM_Load(1, 1, out, std::span(raw).first(4), 4, 10, 0); },
       "driver WFM_Load(1, 1, [3], [4 values], 4, 10, 0) = 0"},
      {[&] { driver.WFM_ClockRate(1, 1, 0, 3, 10, 0); },
       "driver WFM_ClockRate(1, 1, 0, 3, 10, 0) = 0"},
      {[&] { driver.WFM_Group_Control(1, 1, 1); }, "driver WFM_Group_Control(1, 1, 1) = 0"},
      {[&] { driver.WFM_Check(1, 3, stopped, iterations, count); }, "driver WFM_Check(1, 3) = 0"},
      {[&] { driver.Get_DAQ_Device_Info(4, kInfoDeviceTypeCode, value); },
       "driver Get_DAQ_Device_Info(4, 15300) = -1"},
      {[&] { driver.DAQ_Rate(1e6, 0, timebase, interval); }, "driver DAQ_Rate(1000000, 0) = 0"},
      {[&] { driver.WFM_Rate(1e-06, 0, timebase, count); }, "driver WFM_Rate(1e-06, 0) = -10093"},
      {[&] { driver.SCAN_Demux(raw, 999, 3, 0); },
       "driver SCAN_Demux([1000 values], 999, 3, 0) = 0"},
      {[&] { driver.NIDAQErrorHandler(-10, "AI_VRead", 0); },
       "driver NIDAQErrorHandler(-10, \"AI_VRead\", 0) = 0"},
  };
  for (const auto& [call, expected] : cases) {
    // Clearing first ties the single line to this call, and the assertion keeps lines[0] from
    // being read when nothing was logged.
    lines.clear();
    call();
    ASSERT_EQ(lines.size(), 1u) << expected;
    EXPECT_EQ(lines[0], expected);
  }
}

TEST_F(LoggingDriverTest, PassesResultsThroughAndLogsTheirStatus) {
  script.reading(1.5);
  // Skipping one call lets the first through with 1.5 and makes the second fail, so both statuses
  // pass through the logger.
  script.fail("AI_VRead", -10, 1);
  double volts = 0;
  EXPECT_EQ(driver.AI_VRead(1, 0, 1, volts), 0);
  EXPECT_EQ(volts, 1.5);
  EXPECT_EQ(driver.AI_VRead(1, 0, 1, volts), -10);
  EXPECT_EQ(lines, (std::vector<std::string>{"driver AI_VRead(1, 0, 1) = 0",
                                             "driver AI_VRead(1, 0, 1) = -10"}));
}

TEST_F(LoggingDriverTest, ErrorReportLogsZeroWhateverItReturns) {
  script.fail("NIDAQErrorHandler", -1);
  // The caller still gets the scripted -1; only the logged status is fixed at 0. A change that
  // treats this operation like the others would alter the log.
  EXPECT_EQ(driver.NIDAQErrorHandler(-10093, "WFM_Group_Control/START", 0), -1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "driver NIDAQErrorHandler(-10093, \"WFM_Group_Control/START\", 0) = 0");
}

}  // namespace
}  // namespace kx
