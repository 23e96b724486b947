#include "python/python_run_checks.h"

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "host/setting_check.h"
#include "host/trigger_reach.h"
#include "python/python_errors.h"

namespace kx::python {

namespace py = pybind11;

void RefuseOrWarnBeforeRun(AnalogIO& c) {
  try {
    host::CheckOperation(c);
  } catch (const host::OperationRefused& e) {
    ThrowPython(AutomationError(err::InvalidCall, e.what()));
  }
  if (const std::optional<std::string> why = Raising([&] { return host::UnreachableTrigger(c); })) {
    const py::object warning = py::module_::import("kestrix._errors").attr("TriggerWarning");
    if (PyErr_WarnEx(warning.ptr(), why->c_str(), 1) != 0) throw py::error_already_set();
  }
}

}  // namespace kx::python
