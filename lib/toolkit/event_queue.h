#pragma once

#include <deque>
#include <functional>

namespace kx::tk {

// User input waiting to be processed. Hosts push into it; a yield of the control to
// the user interface drains it.
class EventQueue {
 public:
  void post(std::function<void()> action) { pending_.push_back(std::move(action)); }
  // Runs everything pending, including what the actions themselves post.
  void drain();
  bool empty() const { return pending_.empty(); }

 private:
  std::deque<std::function<void()>> pending_;
};

// Shows a form as a modal dialog and returns when the form is hidden. The host
// supplies it.
class ModalRunner {
 public:
  virtual ~ModalRunner() = default;
  virtual void runModal(class Form& dialog) = 0;
};

}  // namespace kx::tk
