/*
 * Serves a control from inside a Python process. While the control yields, other Python threads
 * run and signals are polled; an exception goes to fail, which keeps the first one and requests a
 * stop, and takeFailure later hands it over.
 */
#include "python/python_site.h"

#include <time.h>

#include <iostream>

#include "host/system_date.h"

namespace kx::python {

namespace py = pybind11;

PythonSite::PythonSite(host::DriverChoice& drivers)
    : drivers_(drivers), dialogs_(std::cerr, [](std::function<void()> action) { action(); }) {}

Date PythonSite::today() const { return host::SystemDate(); }

void PythonSite::yield() {
  {
    const py::gil_scoped_release unlocked;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(kTick).count();
    // 2 ms gives 2,000,000 ns. The nanosecond field must stay below 1,000,000,000, so a tick of a
    // second or more would also need the seconds field.
    const timespec tick{0, static_cast<long>(ns)};
    ::nanosleep(&tick, nullptr);
  }
  // The inner scope has ended, so the interpreter lock is held again, as this call requires.
  if (PyErr_CheckSignals() != 0) fail(py::error_already_set());
}

void PythonSite::fail(py::error_already_set error) {
  if (!failure_) failure_ = std::move(error);
  requestStop();
}

std::optional<py::error_already_set> PythonSite::takeFailure() {
  std::optional<py::error_already_set> failure = std::move(failure_);
  // A moved-from optional still counts as set; without the reset, fail would take the old error
  // for a pending one and drop the next.
  failure_.reset();
  return failure;
}

}  // namespace kx::python
