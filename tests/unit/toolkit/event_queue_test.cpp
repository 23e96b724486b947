/*
 * Checks that a single drain empties the queue in posting order.
 */
#include "toolkit/event_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace kx::tk {
namespace {

TEST(EventQueue, DrainRunsInOrderIncludingWhatActionsPost) {
  EventQueue queue;
  std::vector<int> ran;
  queue.post([&] {
    ran.push_back(1);
    // Posted during the drain, when 2 is already waiting, so 3 lands behind it.
    queue.post([&] { ran.push_back(3); });
  });
  queue.post([&] { ran.push_back(2); });
  queue.drain();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace kx::tk
