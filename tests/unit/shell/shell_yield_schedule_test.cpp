#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/yield_schedule.h"

namespace kx::shell {
namespace {

// A stand-in for an operation that yields `times` times, each yield draining the queue.
struct Operation {
  YieldSchedule& schedule;
  tk::EventQueue& queue;
  void run(int times) {
    for (int i = 0; i < times; ++i) schedule.onYield(queue);
  }
};

TEST(ShellYieldSchedule, InputRunsAtItsYieldInTheOrderQueued) {
  YieldSchedule schedule;
  tk::EventQueue queue;
  std::vector<std::string> ran;
  schedule.add(2, [&] { ran.push_back("2a"); });
  schedule.add(1, [&] { ran.push_back("1"); });
  schedule.add(2, [&] { ran.push_back("2b"); });
  schedule.begin();
  Operation{schedule, queue}.run(3);
  schedule.end();
  EXPECT_EQ(ran, (std::vector<std::string>{"1", "2a", "2b"}));
}

// A click posts its effect to the queue; a query written after it must see that effect.
TEST(ShellYieldSchedule, InputPostedByAnEntryIsHandledBeforeTheNextEntryRuns) {
  YieldSchedule schedule;
  tk::EventQueue queue;
  std::vector<std::string> ran;
  schedule.add(1, [&] { queue.post([&] { ran.push_back("click handled"); }); });
  schedule.add(1, [&] { ran.push_back("query"); });
  schedule.begin();
  Operation{schedule, queue}.run(1);
  schedule.end();
  EXPECT_EQ(ran, (std::vector<std::string>{"click handled", "query"}));
}

TEST(ShellYieldSchedule, CommandsThatDoNotYieldKeepTheQueueAndTheNextThatDoesDropsWhatItMissed) {
  YieldSchedule schedule;
  tk::EventQueue queue;
  std::vector<int> ran;
  schedule.add(1, [&] { ran.push_back(1); });
  schedule.add(5, [&] { ran.push_back(5); });

  schedule.begin();  // a command without a yield
  schedule.end();
  schedule.begin();  // counting restarts: its first yield is yield 1
  Operation{schedule, queue}.run(2);
  schedule.end();
  EXPECT_EQ(ran, std::vector<int>{1});

  schedule.begin();
  Operation{schedule, queue}.run(6);
  schedule.end();
  EXPECT_EQ(ran, std::vector<int>{1}) << "yield 5 was dropped with the command that missed it";
}

TEST(ShellYieldSchedule, InputThatYieldsAgainFindsOnlyWhatIsDueThen) {
  YieldSchedule schedule;
  tk::EventQueue queue;
  std::vector<int> ran;
  Operation op{schedule, queue};
  // The input at yield 1 starts a nested operation, whose yield is the second one.
  schedule.add(1, [&] {
    ran.push_back(1);
    op.run(1);
    ran.push_back(-1);
  });
  schedule.add(2, [&] { ran.push_back(2); });
  schedule.begin();
  op.run(1);
  schedule.end();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, -1}));
}

}  // namespace
}  // namespace kx::shell
