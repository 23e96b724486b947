#pragma once

#include <pybind11/pybind11.h>

#include <map>
#include <string>
#include <vector>

#include "automation/events.h"
#include "python/python_site.h"

namespace kx::python {

// The Python callbacks of a control's events, called on the calling thread during the
// call that raises the event. A callback that raises stops the operation: its exception
// is kept by the site and reaches the caller once the control has returned.
class PythonEvents final : public EventSink {
 public:
  explicit PythonEvents(PythonSite& site) : site_(site) {}
  // Adds a callback of the event; None removes all of them. Raises ValueError for a name
  // that is no event of the control.
  void on(const std::string& event, pybind11::object callback);
  void onEvent(DispId id, std::string_view name) override;

 private:
  PythonSite& site_;
  std::map<std::string, std::vector<pybind11::object>, std::less<>> callbacks_;
};

}  // namespace kx::python
