#include "python/python_events.h"

#include "automation/error.h"

namespace kx::python {

namespace py = pybind11;

void PythonEvents::onEvent(DispId, std::string_view name) {
  try {
    dispatch(name);
  } catch (py::error_already_set& e) {
    site_.fail(std::move(e));
    Raise(err::AutomationFailure, "a " + std::string(name) + " callback raised an exception");
  }
}

}  // namespace kx::python
