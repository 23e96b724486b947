#include "shell/yield_schedule.h"

#include <algorithm>
#include <iterator>

namespace kx::shell {

void YieldSchedule::add(int yield, std::function<void()> action) {
  entries_.push_back({yield, std::move(action)});
}

// What is due leaves the schedule before it runs: the input may make the operation yield
// again, nested, and that yield must find only what is due then. Each entry is drained
// before the next one is posted, so that the input a click posts in its turn has been
// handled when a query written after it looks at the face.
void YieldSchedule::onYield(tk::EventQueue& queue) {
  const int now = ++yields_;
  const auto due = std::stable_partition(entries_.begin(), entries_.end(),
                                         [now](const Entry& e) { return e.yield != now; });
  std::vector<Entry> running(std::make_move_iterator(due), std::make_move_iterator(entries_.end()));
  entries_.erase(due, entries_.end());
  for (Entry& e : running) {
    queue.post(std::move(e.action));
    queue.drain();
  }
  queue.drain();
}

void YieldSchedule::end() {
  if (yields_ > 0) entries_.clear();
}

}  // namespace kx::shell
