#include "python/python_errors.h"

#include <pybind11/pybind11.h>

namespace kx::python {

namespace py = pybind11;

namespace {

py::object Errors() { return py::module_::import("kestrix._errors"); }

[[noreturn]] void Throw(const py::object& error) {
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
  throw py::error_already_set();
}

}  // namespace

void ThrowPython(const AutomationError& e, const std::string& file) {
  const py::object filename = file.empty() ? py::object(py::none()) : py::str(file);
  Throw(Errors().attr("error_for")(e.number(), e.description(), filename));
}

void ThrowVerdict(const host::RunVerdict& verdict) {
  const std::string reason = host::VerdictReason(verdict);
  if (verdict.stopped != host::StopFrom::Nowhere) Throw(Errors().attr("Stopped")(reason));
  if (!verdict.failedCalls.empty()) {
    const host::FailedCall& first = verdict.failedCalls.front();
    Throw(Errors().attr("DriverError")(first.call, first.status, first.message, reason));
  }
  const int32_t number = verdict.controlFailed ? err::InvalidCall : err::AutomationFailure;
  ThrowPython(AutomationError(number, reason));
}

}  // namespace kx::python
