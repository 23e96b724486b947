#include "control_state.h"

namespace kestrix::sdk {

void Callbacks::add(Event event, std::function<void()> callback) {
  callbacks_[event].push_back(std::move(callback));
}

// DISPID 1 is DataAcquired, 2 DataSent.
void Callbacks::onEvent(kx::DispId id, std::string_view) {
  const Event event = id == 2 ? Event::DataSent : Event::DataAcquired;
  // A copy: a callback may connect another one.
  const std::vector<std::function<void()>> now = callbacks_[event];
  for (const std::function<void()>& callback : now) {
    try {
      callback();
    } catch (...) {
      if (!failure_) failure_ = std::current_exception();
      site_.requestStop();
    }
  }
}

void Callbacks::rethrow() {
  if (std::exception_ptr failure = std::exchange(failure_, nullptr))
    std::rethrow_exception(failure);
}

}  // namespace kestrix::sdk
