#include <gtest/gtest.h>

#include <csignal>

#include "fakes.h"
#include "kestrix/interrupt_stop.h"

namespace kx::test {
namespace {

volatile std::sig_atomic_t gOutside = 0;
extern "C" void CountOutside(int) { gOutside = gOutside + 1; }

TEST(ShellInterrupt, CtrlCDuringACommandAsksTheSiteToStopAndOnlyThen) {
  FakeSite site;
  const auto before = std::signal(SIGINT, CountOutside);
  {
    const host::InterruptStop stop(site);
    std::raise(SIGINT);
    EXPECT_TRUE(site.takeStopRequest());
    EXPECT_FALSE(site.takeStopRequest());
  }
  std::raise(SIGINT);
  EXPECT_EQ(gOutside, 1);
  EXPECT_FALSE(site.takeStopRequest());
  std::signal(SIGINT, before);
}

}  // namespace
}  // namespace kx::test
