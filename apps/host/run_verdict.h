#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "automation/variant.h"
#include "core/analog_io.h"
#include "core/site.h"
#include "host/watched_driver.h"

namespace kx::host {

// How a run of the control ended, as every host judges it. A run is good only when
// every board call of it succeeded, it was not stopped, the control itself found no
// fault (a result of -1, an error on its status line) and every sample it was to acquire
// came from the board. The control's own error box (ShowErrors) has no part in it: it
// tells the user, the verdict tells the host.
struct RunVerdict {
  std::vector<FailedCall> failedCalls;  // in the order they failed
  StopFrom stopped = StopFrom::Nowhere;
  // The samples the run was to acquire (every channel's; a single point counts one per
  // channel; a send acquires none), and those of them that no successful board call
  // delivered: all of them for a run that is not good, except those that a status query
  // counted before the first failure.
  int64_t samples = 0;
  int64_t unvouched = 0;
  bool controlFailed = false;  // the control's result or its status line says it failed
  std::string status;          // the status line as the run left it
  Variant result;              // what the method returned

  bool good() const;
};

// Why the run is not good, in a line for the user: the first failed call with its status
// and the driver's message, the stop, or the control's own failure; "" when it is good.
std::string VerdictReason(const RunVerdict& verdict);
// Every line of the verdict, for a host that shows it whole (the shell's verdict word):
// "good", or "failed" / "stopped from the face" ..., then one line per failed call and a
// line with the samples that the run cannot vouch for.
std::vector<std::string> VerdictLines(const RunVerdict& verdict);
const char* StopFromName(StopFrom from);

// Runs `operation` (the control's Acquire or Send, by whatever path the host calls it)
// with the board calls of the control's driver watched, and judges it. `driver` is the
// watched driver that the control's site hands it. An automation error that the
// operation raises passes through: the host reports it as the failure it is.
RunVerdict JudgeRun(AnalogIO& control, WatchedDriver& driver,
                    const std::function<Variant()>& operation);

// The host's own stop of a running operation: it notes where the stop comes from, then
// asks the site for it. Safe from any thread and from a signal handler.
void RequestStop(Site& site, WatchedDriver& driver, StopFrom from) noexcept;

}  // namespace kx::host
