#include "python/python_site.h"

#include <time.h>

#include <iostream>

#include "host/system_date.h"

namespace kx::python {

namespace py = pybind11;

PythonSite::PythonSite(host::DriverChoice& drivers)
    : drivers_(drivers), dialogs_(std::cerr, [](std::function<void()> action) { action(); }) {}

Date PythonSite::today() const { return host::SystemDate(); }

Driver& PythonSite::driver() { return judge_.driver(); }

PollingDriver& PythonSite::polled() {
  if (!polled_) polled_.emplace(drivers_.open());
  return *polled_;
}

void PythonSite::startRun(std::optional<double> timeout,
                          std::function<void(RunProgress)> progress) {
  polled().startRun();
  deadline_.reset();
  if (timeout) {
    deadline_ = clock().now() + std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::duration<double>(*timeout));
  }
  timedOut_ = false;
  judged_ = false;
  progress_ = std::move(progress);
  reported_.reset();
  toldAt_.reset();
  told_ = {};
}

void PythonSite::endRun() {
  tellProgress();  // the last count, when no yield came after it
  deadline_.reset();
  progress_ = {};
}

void PythonSite::letOthersRun() {
  const py::gil_scoped_release unlocked;
  if (!drivers_.realTime() || polled().finished()) return;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(kTick).count();
  const timespec tick{0, static_cast<long>(ns)};
  ::nanosleep(&tick, nullptr);
}

void PythonSite::yield() {
  letOthersRun();
  if (PyErr_CheckSignals() != 0) fail(py::error_already_set(), host::StopFrom::Interrupt);
  if (deadline_ && clock().now() >= *deadline_ && !timedOut_) {
    timedOut_ = true;
    stop(host::StopFrom::Host);
  }
  tellProgress();
}

void PythonSite::tellProgress() {
  if (!progress_) return;
  const RunProgress now = reported_.value_or(polled().progress());
  if (now.total <= 0 || (now.done == told_.done && now.total == told_.total)) return;
  const std::chrono::nanoseconds at = clock().now();
  const bool last = now.done >= now.total;
  if (!last && toldAt_ && at - *toldAt_ < kProgressEvery) return;
  toldAt_ = at;
  told_ = now;
  try {
    progress_(now);
  } catch (py::error_already_set& e) {
    fail(std::move(e));
  }
}

void PythonSite::stop(host::StopFrom from) noexcept {
  if (polled_) judge_.driver().noteStop(from);
  requestStop();
}

void PythonSite::fail(py::error_already_set error, host::StopFrom from) {
  if (!failure_) failure_ = std::move(error);
  stop(from);
}

std::optional<py::error_already_set> PythonSite::takeFailure() {
  std::optional<py::error_already_set> failure = std::move(failure_);
  // A moved-from optional still counts as set; without the reset, fail would take the old error
  // for a pending one and drop the next.
  failure_.reset();
  return failure;
}

}  // namespace kx::python
