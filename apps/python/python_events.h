#pragma once

#include <pybind11/pybind11.h>

#include <string_view>

#include "automation/events.h"
#include "python/python_site.h"

namespace kx::python {

// Hands a control's events to the Python object that owns the control, by a weak
// reference: the callbacks live in that object, where Python's cycle collector sees
// them, so that a callback that refers to its own control does not keep it alive. They
// are called on the calling thread during the call that raises the event. A callback
// that raises stops the operation: its exception is kept by the site and reaches the
// caller once the control has returned.
class PythonEvents final : public EventSink {
 public:
  explicit PythonEvents(PythonSite& site) : site_(site) {}
  // The owner's weak reference; its `_dispatch(name, *args)` calls the callbacks.
  void setOwner(pybind11::object weakOwner) { owner_ = std::move(weakOwner); }
  void onEvent(DispId id, std::string_view name) override;
  // Calls the callbacks of `name` with the arguments; raises what a callback raised.
  template <class... Args>
  void dispatch(std::string_view name, Args&&... args) {
    if (!owner_) return;
    const pybind11::object owner = owner_();
    if (!owner.is_none()) owner.attr("_dispatch")(name, std::forward<Args>(args)...);
  }

 private:
  PythonSite& site_;
  pybind11::object owner_;
};

}  // namespace kx::python
