#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/config_file.h"
#include "sim/sim_driver.h"

namespace kx::sim {
namespace {

// Two rules for one operation both hold: each call fails with the status of the first
// rule, in the file's order, that covers it.
TEST(SimConfigRules, EveryFaultRuleOfAnOperationHoldsInOrder) {
  const SimConfig config = ParseConfig(R"({
    "boards": [{"device": 1, "type": 206}],
    "faults": [{"operation": "AI_VRead", "status": -1, "after": 1, "count": 1},
               {"operation": "AI_VRead", "status": -2, "after": 3, "count": 2},
               {"operation": "AI_VRead", "status": -3, "after": 4}]
  })",
                                       "rules.json");
  SimDriver driver(config, [](std::string_view) {});
  std::vector<int16_t> statuses;
  double volts = 0;
  for (int i = 0; i < 7; ++i) statuses.push_back(driver.AI_VRead(1, 0, 1, volts));
  EXPECT_EQ(statuses, (std::vector<int16_t>{0, -1, 0, -2, -2, -3, -3}));
}

// PFI0 may be written as the word "silent" alone, as well as an object.
TEST(SimConfigRules, APfi0OfTheWordSilentIsASilentLine) {
  const SimConfig config =
      ParseConfig(R"({"boards": [{"device": 1, "type": 206, "pfi0": "silent"}]})", "silent.json");
  EXPECT_EQ(config.boards.at(0).pfi0.frequency, 0);
  EXPECT_THROW(
      ParseConfig(R"({"boards": [{"device": 1, "type": 206, "pfi0": "loud"}]})", "loud.json"),
      ConfigError);
}

// A rate whose period is beyond every timebase is refused by both rate calls, the
// smallest doubles included.
TEST(SimConfigRules, ARateTooSmallForAnyTimebaseIsRefused) {
  SimDriver driver(ParseConfig(R"({"boards": [{"device": 1, "type": 206}]})", "b.json"),
                   [](std::string_view) {});
  for (double rate : {1e-301, 5e-324, 1e-12}) {
    int16_t timebase = 0, interval = 0;
    int32_t wfmInterval = 0;
    EXPECT_NE(driver.DAQ_Rate(rate, 0, timebase, interval), 0) << rate;
    EXPECT_NE(driver.WFM_Rate(rate, 0, timebase, wfmInterval), 0) << rate;
  }
}

}  // namespace
}  // namespace kx::sim
