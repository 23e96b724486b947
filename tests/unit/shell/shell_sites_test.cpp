#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace kx::shell {
namespace {

TEST(ShellSites, EachControlHasASiteOfItsOwnThatLivesAsLongAsTheControl) {
  std::ostringstream out;
  ShellState shell(out);
  for (const char* line : {"driver script", "create", "create Second"}) RunLine(shell, line);
  HostedControl& first = shell.get("AnalogIO1");
  HostedControl& second = shell.get("Second");
  ASSERT_NE(first.site.get(), second.site.get());

  // The shell's stop (Ctrl-C) is taken by the control that yields next.
  shell.site.requestStop();
  second.site->yield();
  EXPECT_TRUE(second.site->takeStopRequest());
  EXPECT_FALSE(first.site->takeStopRequest());

  // A control released while something still holds it, as its running operation does,
  // still reaches the shell through its site.
  const std::shared_ptr<AnalogIO> held = second.control;
  shell.destroyCurrent();
  shell.log.clear();
  held->SetRate(Variant(5.0));
  EXPECT_EQ(shell.log.take(), std::vector<std::string>{"changed Rate"});
}

}  // namespace
}  // namespace kx::shell
