#include "python/python_errors.h"

#include <pybind11/pybind11.h>

namespace kx::python {

namespace py = pybind11;

void ThrowPython(const AutomationError& e, const std::string& file) {
  const py::object filename = file.empty() ? py::object(py::none()) : py::str(file);
  const py::object error = py::module_::import("kestrix._errors")
                               .attr("error_for")(e.number(), e.description(), filename);
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
  throw py::error_already_set();
}

}  // namespace kx::python
