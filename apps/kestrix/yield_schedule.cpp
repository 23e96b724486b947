#include "kestrix/yield_schedule.h"

#include <algorithm>

namespace kx::host {

void YieldSchedule::add(int yield, std::function<void()> action) {
  entries_.push_back({yield, std::move(action)});
}

// What is due leaves the schedule before it runs: the input may make the operation yield
// again, nested, and that yield must find only what is due then.
void YieldSchedule::onYield(tk::EventQueue& queue) {
  const int now = ++yields_;
  const auto due = std::stable_partition(entries_.begin(), entries_.end(),
                                         [now](const Entry& e) { return e.yield != now; });
  for (auto it = due; it != entries_.end(); ++it) queue.post(std::move(it->action));
  entries_.erase(due, entries_.end());
  queue.drain();
}

void YieldSchedule::end() {
  if (yields_ > 0) entries_.clear();
}

}  // namespace kx::host
