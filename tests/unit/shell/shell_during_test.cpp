#include <gtest/gtest.h>

#include <sstream>

#include "shell/shell.h"

namespace kx::shell {
namespace {

// Queued face input runs when the control yields. A waveform operation is what yields;
// here the test yields as one would, inside one top-level command.
TEST(ShellDuring, QueuedFaceInputRunsAtTheControlsYieldsAndPrintsThere) {
  std::ostringstream out;
  ShellState shell(out);
  for (const char* line : {"driver script", "create", "during 2 focused",
                           "during 1 focus txtChanStr", "during 2 face NoSuchElement Caption",
                           "during 2 focused", "during 3 face lblStat Caption"}) {
    RunLine(shell, line);
  }
  RunLine(shell, "focused");  // does not yield: the queue waits
  EXPECT_EQ(out.str(), "none\n");

  out.str("");
  YieldSchedule& schedule = shell.site.schedule();
  schedule.begin();
  shell.site.yield();
  EXPECT_EQ(out.str(), "");
  shell.site.yield();
  EXPECT_EQ(out.str(),
            "txtChanStr\n"
            "error 9: AnalogIO has no element named NoSuchElement\n"
            "txtChanStr\n");
  schedule.end();  // yield 3 was not reached: it is dropped

  out.str("");
  schedule.begin();
  for (int i = 0; i < 3; ++i) shell.site.yield();
  schedule.end();
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace kx::shell
