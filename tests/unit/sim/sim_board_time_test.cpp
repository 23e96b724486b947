#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "board/status_codes.h"
#include "sim_fixture.h"

namespace kx::sim::test {
namespace {

constexpr int32_t kMostPerCheck = std::numeric_limits<int32_t>::max();

// Billions of slow samples per check, with a trigger that never comes: board time runs
// up to its end and stays there, and every check still answers.
TEST(SimBoardTime, VirtualTimeStopsAtItsEndInsteadOfOverflowing) {
  SimConfig config = VirtualDefault(kMostPerCheck);
  config.boards[0].pfi0.frequency = 0;  // silent: no edge ever
  Sim sim(config);
  ASSERT_EQ(sim.driver.Select_Signal(1, 20900, 28100, 18100), 0);
  ASSERT_EQ(sim.driver.DAQ_Config(1, 1, 0), 0);
  int16_t timebase = 0, interval = 0;
  ASSERT_EQ(sim.driver.DAQ_Rate(1.0, 0, timebase, interval), 0);
  std::vector<int16_t> raw(4);
  ASSERT_EQ(sim.driver.DAQ_Start(1, 0, 1, raw, 4, timebase, interval), 0);
  for (int i = 0; i < 20; ++i) {
    int16_t stopped = 1;
    int32_t retrieved = -1;
    ASSERT_EQ(sim.driver.DAQ_Check(1, stopped, retrieved), 0) << "check " << i;
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(retrieved, 0);
  }
  EXPECT_EQ(sim.driver.DAQ_Clear(1), 0);
}

// However far one check moves the board's time, it searches a bounded stretch for an
// analog trigger; the search goes on with the next check and finds the same instant.
TEST(SimBoardTime, OneCheckSearchesABoundedStretchForTheTrigger) {
  SimConfig config = VirtualDefault(kMostPerCheck);
  // Input 0 rises through 2.5 V after 8.3 s: 833 333 instants at 100 kS/s.
  config.boards[0].inputs = {{0, {SignalKind::Sine, 5.0, 0.0, 0.01, 0.0, 0}}};
  Sim sim(config);
  // 2.5 V is 192 in the trigger's scale of a 12-bit board at gain 1; rising.
  ASSERT_EQ(sim.driver.Configure_HW_Analog_Trigger(1, 27050, 0, 192, 11020, 34400), 0);
  ASSERT_EQ(sim.driver.Select_Signal(1, 20900, 28100, 24100), 0);
  int16_t timebase = 0, interval = 0;
  ASSERT_EQ(sim.driver.DAQ_Rate(100000.0, 0, timebase, interval), 0);
  std::vector<int16_t> raw(2);
  ASSERT_EQ(sim.driver.DAQ_Start(1, 0, 1, raw, 2, timebase, interval), 0);
  EXPECT_GT(CheckUntilStopped(sim.driver, 100), 1);
  std::vector<double> volts(2);
  ASSERT_EQ(sim.driver.DAQ_VScale(1, 0, 1, 1.0, 0.0, 2, raw, volts), 0);
  EXPECT_NEAR(volts[0], 2.5, 0.01);
  EXPECT_GT(volts[1], volts[0] - 0.003);
}

}  // namespace
}  // namespace kx::sim::test
