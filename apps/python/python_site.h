#pragma once

#include <pybind11/pybind11.h>

#include <chrono>
#include <optional>

#include "core/site.h"
#include "host/available_memory.h"
#include "host/dialog_runner.h"
#include "host/driver_choice.h"

namespace kx::python {

// The site of one control of the Python module. Numbers are read and written in the C
// locale, as Python writes them. While the control yields, the interpreter lock is let go
// for one short sleep, so that the program's other threads run; then the lock is taken
// back and Python's signal handlers run: one that raises (Ctrl-C's KeyboardInterrupt)
// asks the running operation to stop through the host-side stop, and its exception waits
// until the control has returned and cleaned up.
class PythonSite final : public Site {
 public:
  // How long one yield sleeps at most; a signal ends the sleep early.
  static constexpr std::chrono::milliseconds kTick{2};

  explicit PythonSite(host::DriverChoice& drivers);

  Driver& driver() override { return drivers_.open(); }
  void propertyChanged(std::string_view) override {}
  const Locale& locale() const override { return locale_; }
  Date today() const override;
  const MonotonicClock& clock() const override { return drivers_.clock(); }
  void yield() override;
  tk::ModalRunner& modal() override { return dialogs_; }
  std::optional<uint64_t> memoryAvailable() const override { return host::AvailableMemory(); }

  // Keeps the first Python error raised during a call into the control (a signal
  // handler's, a callback's) and stops what runs.
  void fail(pybind11::error_already_set error);
  // The error kept since the last call, handed over once.
  std::optional<pybind11::error_already_set> takeFailure();

 private:
  host::DriverChoice& drivers_;
  Locale locale_ = Locale::C();
  host::DialogRunner dialogs_;
  std::optional<pybind11::error_already_set> failure_;
};

}  // namespace kx::python
