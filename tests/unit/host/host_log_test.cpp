#include "host/host_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kx::host {
namespace {

std::vector<std::string> Filled(HostLog& log, size_t count) {
  for (size_t i = 0; i < count; ++i) log.add(std::to_string(i));
  return log.take();
}

// Up to the bound everything is kept, in order.
TEST(HostLog, BelowTheBoundEveryLineIsKept) {
  HostLog log;
  const std::vector<std::string> lines = Filled(log, HostLog::kKept);
  ASSERT_EQ(lines.size(), HostLog::kKept);
  for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], std::to_string(i));
  EXPECT_TRUE(log.take().empty());
}

// Past it the first and the last halves stay, and one line counts what went between.
TEST(HostLog, PastTheBoundTheMiddleIsCounted) {
  HostLog log;
  const size_t total = 3 * HostLog::kKept + 7;
  const std::vector<std::string> lines = Filled(log, total);
  const size_t half = HostLog::kKept / 2;
  ASSERT_EQ(lines.size(), HostLog::kKept + 1);
  EXPECT_EQ(lines[half - 1], std::to_string(half - 1));
  EXPECT_EQ(lines[half], "... " + std::to_string(total - HostLog::kKept) + " lines not kept");
  EXPECT_EQ(lines[half + 1], std::to_string(total - half));
  EXPECT_EQ(lines.back(), std::to_string(total - 1));
  // The next record starts afresh.
  log.add("next");
  EXPECT_EQ(log.take(), std::vector<std::string>{"next"});
}

}  // namespace
}  // namespace kx::host
