#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "control/sim_site.h"
#include "core/site.h"
#include "sim/site_clock.h"

namespace kx {
namespace {

using namespace test;

// The host's steady clock, and the same clock as the board's.
struct HostClock {
  SteadyClock steady;
  sim::SiteClock board{steady};
};

// A host in real time: it hands the board its own clock, and each yield waits a little
// as a user interface with nothing to do would.
class RealTimeSite : private HostClock, public SimSite {
 public:
  RealTimeSite() : SimSite(sim::DefaultConfig(), &board) {
    onYield = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
  }
  const MonotonicClock& clock() const override { return steady; }
};

// The sample instants come from the board's sample clock, so the sine's frequency is
// exact however the filling thread and the polling were scheduled.
TEST(SimRealTime, ASecondAndMoreThroughTheControlHoldsTheConfiguredSine) {
  RealTimeSite site;
  auto c = AnalogIO::Create(site);
  AcquireSetup(*c, "0", 1000, 1200);
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(Call(*c, "Acquire"), Variant(int16_t{0}));
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  RecordProperty("wall_seconds", std::to_string(wall));
  std::printf("real-time acquisition of 1.2 s through the control took %.3f s of wall time\n",
              wall);
  EXPECT_EQ(Status(*c), "Data transfer sucessful");
  const std::vector<double> v = Volts(*c, 1);
  ASSERT_EQ(v.size(), 1200u);
  EXPECT_NEAR(Frequency(v, 0.0, 0.001), 10.0, 1e-9);
  EXPECT_NEAR(Peak(v), 5.0, kStep);
}

}  // namespace
}  // namespace kx
