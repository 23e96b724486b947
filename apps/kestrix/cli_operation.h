#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>

#include "kestrix/cli_control.h"

namespace kx::host {

// How one operation of the control ended.
struct Outcome {
  std::string status;      // the status line
  bool failed = false;     // result -1, or an error on the status line
  bool cancelled = false;  // Ctrl-C stopped it
};

// Runs the control's method (Acquire or Send) with Ctrl-C as its host-side stop (a
// second Ctrl-C ends the process) and, on a terminal, a progress line for an operation
// expected to last `expected`; then tells the status line on `err` after `command`.
// Raises the automation error of an operation that faults.
Outcome RunOperation(CliControl& c, std::string_view method, std::chrono::duration<double> expected,
                     std::ostream& err, const std::string& command);

// The exit status for an outcome.
int ExitStatusOf(const Outcome& outcome);

}  // namespace kx::host
