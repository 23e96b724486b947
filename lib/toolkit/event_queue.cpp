#include "toolkit/event_queue.h"

namespace kx::tk {

// Each action leaves the queue before it runs, so an action may post more (they run in
// this same drain) or drain the queue itself. An action that throws leaves the rest
// pending for the next drain.
void EventQueue::drain() {
  while (!pending_.empty()) {
    std::function<void()> action = std::move(pending_.front());
    pending_.pop_front();
    action();
  }
}

}  // namespace kx::tk
