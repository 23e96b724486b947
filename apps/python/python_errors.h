#pragma once

#include <string>
#include <utility>

#include "automation/error.h"
#include "host/run_verdict.h"

namespace kx::python {

// Raises the automation error in Python as the kestrix.Error that fits its number (one
// that is also a ValueError, a MemoryError, an OSError, ...), with its number and
// description; `file` is the file a file error is about (none: "").
[[noreturn]] void ThrowPython(const AutomationError& e, const std::string& file = "");

// Raises the exception of a run that is not good: kestrix.Stopped for a stop from
// elsewhere, kestrix.DriverError for a failed board call (the first), and kestrix.Error
// for a failure that the control itself found.
[[noreturn]] void ThrowVerdict(const host::RunVerdict& verdict);

// Runs a call into the control, raising its automation error in Python; FILE is the file
// the call reads or writes, for the OSError it raises.
template <class F>
auto Raising(const std::string& file, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const AutomationError& e) {
    ThrowPython(e, file);
  }
}

template <class F>
auto Raising(F&& f) -> decltype(f()) {
  return Raising(std::string(), std::forward<F>(f));
}

}  // namespace kx::python
