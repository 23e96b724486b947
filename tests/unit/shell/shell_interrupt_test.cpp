#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "control/fakes.h"
#include "host/interrupt_stop.h"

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

// The command line's stop: the first Ctrl-C asks for it and is remembered, a second one
// ends the process as an unhandled Ctrl-C does.
TEST(CliInterrupt, ASecondCtrlCEndsTheProcess) {
  EXPECT_EXIT(
      {
        FakeSite site;
        const host::InterruptStop stop(site, host::SecondInterrupt::EndsProcess);
        std::raise(SIGINT);
        if (!site.takeStopRequest() || !host::InterruptStop::interrupted()) std::exit(3);
        std::raise(SIGINT);
        std::exit(0);
      },
      testing::KilledBySignal(SIGINT), "");
}

}  // namespace
}  // namespace kx::test
