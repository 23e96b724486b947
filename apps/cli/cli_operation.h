#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/cli_control.h"
#include "host/run_verdict.h"

namespace kx::cli {

// What a command is about to run.
struct Plan {
  enum class Kind { SinglePoint, Acquisition, Generation };
  std::string_view method;  // Acquire or Send
  Kind kind = Kind::SinglePoint;
  std::chrono::duration<double> expected{};  // once it has started
  bool waits = false;                        // for a trigger, for as long as it takes
};

// How one operation of the control ended.
struct Outcome {
  std::string status;      // the status line
  bool failed = false;     // the run is not good (host::RunVerdict)
  bool cancelled = false;  // Ctrl-C stopped it
  host::RunVerdict verdict;
};

// Runs the control's method with Ctrl-C as its host-side stop (a second Ctrl-C ends the
// process) and, when standard error is a terminal, a progress line for a waveform
// operation that may last longer than Progress::kShortest; then tells the status line
// on `err` after the command's name, and a board call that failed on the way, with the
// driver's own message. Raises the automation error of an operation that faults.
Outcome RunOperation(CliControl& c, const Plan& plan, std::ostream& err,
                     const std::string& command);

// Runs `operation` (a method call of the control, returning its result) under watch and
// judges it; a run that is not good is told on `err`: a failed call with the driver's
// error report and its status, or, with no call to blame, the reason.
host::RunVerdict WatchedRun(CliControl& c, std::ostream& err, const std::string& command,
                            const std::function<Variant()>& operation);

// Runs `operation` (a method call of the control) with the driver's board calls watched;
// a call that fails is told on `err` with its status and the driver's message. Returns
// whether every call succeeded.
bool CallsSucceeded(CliControl& c, std::ostream& err, const std::string& command,
                    const std::function<void()>& operation);

// The exit status for an outcome.
int ExitStatusOf(const Outcome& outcome);

}  // namespace kx::cli
