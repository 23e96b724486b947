#include "host/driver_choice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <tuple>

#include "automation/error.h"
#include "control/fakes.h"

namespace kx::host {
namespace {

// The simulated board in real time keeps the time of the clock the host gives the
// choice: input 0 of the built-in boards is a 5 V sine at 10 Hz, at its peaks a quarter
// and three quarters of a period after the board was opened.
TEST(DriverChoice, TheSimulatedBoardKeepsTheHostsTime) {
  test::FakeClock clock;
  clock.time = std::chrono::seconds(7);
  DriverChoice choice(&clock);
  EXPECT_EQ(&choice.clock(), &clock);
  choice.choose(DriverChoice::Kind::Sim, std::nullopt);
  Driver& board = choice.open();
  double volts = 0.0;
  for (const auto& [after, expected] : {std::pair{25, 5.0}, std::pair{75, -5.0}}) {
    clock.time = std::chrono::seconds(7) + std::chrono::milliseconds(after);
    ASSERT_EQ(board.AI_VRead(1, 0, 1, volts), 0);
    EXPECT_NEAR(volts, expected, 20.0 / 4096) << after << " ms";
  }
}

TEST(DriverChoice, EveryFormAHostWrites) {
  using Kind = DriverChoice::Kind;
  const std::tuple<const char*, Kind, std::optional<std::string>> cases[] = {
      {"library", Kind::Library, std::nullopt},      {"sim", Kind::Sim, std::nullopt},
      {"sim:boards.json", Kind::Sim, "boards.json"}, {"script", Kind::Script, std::nullopt},
      {"comedi", Kind::Comedi, std::nullopt},
  };
  for (const auto& [text, kind, file] : cases) {
    const DriverForm form = ParseDriverForm(text);
    EXPECT_EQ(form.kind, kind) << text;
    EXPECT_EQ(form.file, file) << text;
  }
  for (const char* wrong : {"comedi:real.json", "floppy", "sim:"})
    EXPECT_THROW(ParseDriverForm(wrong), AutomationError) << wrong;
}

// Only a board on the system's steady clock moves between two checks of the host, so
// only there does a wait sleep.
TEST(DriverChoice, OnlyABoardOnTheSteadyClockIsRealTime) {
  DriverChoice steady;
  steady.choose(DriverChoice::Kind::Sim, std::nullopt);
  steady.open();
  EXPECT_TRUE(steady.realTime());
  DriverChoice script;
  script.choose(DriverChoice::Kind::Script, std::nullopt);
  script.open();
  EXPECT_FALSE(script.realTime());
  test::FakeClock clock;
  DriverChoice faked(&clock);
  faked.choose(DriverChoice::Kind::Sim, std::nullopt);
  faked.open();
  EXPECT_FALSE(faked.realTime());
}

}  // namespace
}  // namespace kx::host
