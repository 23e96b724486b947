#include "engine/trigger_level.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

#include "automation/error.h"
#include "engine/compute_delta_t.h"

namespace kx::test {
namespace {

struct LevelCase {
  std::string_view source;
  int16_t resolution;
  int16_t gain;
  double level;
  int32_t value;
};

// r = 12 stands for any resolution other than 16; the gain matters only on a channel.
constexpr LevelCase kLevels[] = {
    {"PFI0", 12, 7, -10, 0},
    {"PFI0", 12, 7, 0, 128},
    {"PFI0", 12, 7, 5, 192},
    {"PFI0", 12, 7, 10, 255},
    {"PFI0", 16, 7, 0, 2048},
    {"PFI0", 16, 7, 10, 4095},
    {"AIChan", 12, 1, 2.5, 192},
    {"AIChan", 12, 10, 0.25, 192},
    {"AIChan", 16, 1, 5, 3072},
    {"AIChan", 16, 2, -5, 0},
    // Held to the top of the range, never below it; halves go to the even neighbour.
    {"PFI0", 12, 1, 20, 255},
    {"PFI0", 8, 1, -20, -128},
    {"AIChan", 16, 4, 10, 4095},
    {"PFI0", 12, 1, 2.5, 160},
    {"PFI0", 12, 1, 0.0390625, 128},
    {"PFI0", 12, 1, 0.1171875, 130},
    {"PFI0", 12, 1, -0.0390625, 128},
    {"pfi0", 12, 1, 2.5, 192},  // the comparison is exact: anything else is a channel
};

TEST(ScaleTriggerLevel, Table) {
  for (const LevelCase& c : kLevels) {
    EXPECT_EQ(ScaleTriggerLevel(c.source, c.level, c.resolution, c.gain), c.value)
        << c.source << " r=" << c.resolution << " g=" << c.gain << " L=" << c.level;
  }
}

TEST(ScaleTriggerLevel, AValueBeyond32BitsIsAnOverflow) {
  for (double level : {-1e12, std::numeric_limits<double>::quiet_NaN()}) {
    try {
      ScaleTriggerLevel("PFI0", level, 12, 1);
      ADD_FAILURE() << level << " gave a value";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), err::Overflow);
    }
  }
}

TEST(ComputeDeltaT, PeriodTimesInterval) {
  struct Case {
    int16_t timebase;
    int32_t interval;
    double seconds;
  };
  constexpr Case kCases[] =
      {
          {1, 1000, 0.001}, {3, 5, 0.0005}, {-3, 20, 1e-6},  {0, 100, 0},
          {-2, 100, 0},     {-1, 5, 1e-6},  {2, 3, 3e-5},    {4, 7, 0.007},
          {5, 2, 0.02},     {6, 100, 0},    {3, 100000, 10},  // an update interval beyond 16 bits
      };
  for (const Case& c : kCases) {
    EXPECT_DOUBLE_EQ(ComputeDeltaT(c.timebase, c.interval), c.seconds)
        << c.timebase << " x " << c.interval;
  }
}

}  // namespace
}  // namespace kx::test
