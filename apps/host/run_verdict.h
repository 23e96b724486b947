#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
  bool faulted = false;        // a fault ended the run (the caller got an automation error)
  std::string status;          // the last text the run put on the status line
  Variant result;              // what the method returned

  bool good() const;
};

// Why the run is not good, in a line for the user: the first failed call with its status
// and the driver's message, the stop, or the control's own failure; "" when it is good.
std::string VerdictReason(const RunVerdict& verdict);
// Every line of the verdict, for a host that shows it whole (the shell's verdict word):
// "good", or "failed" / "stopped by ...", then one line per failed call, "faulted", the
// control's own failure and the samples that the run cannot vouch for.
std::vector<std::string> VerdictLines(const RunVerdict& verdict);
const char* StopFromName(StopFrom from);

// Judges the run that `driver` watched since its watchCalls(), from what the run returned
// (nothing when a fault ended it) and the last text it put on the status line (nothing
// when it put none), as Site::operationEnded() tells them.
RunVerdict Judge(const WatchedDriver& driver, const std::optional<Variant>& result,
                 const std::optional<std::string>& status);

// Runs `operation` (the control's Acquire or Send, by whatever path the host calls it)
// with the board calls of the control's driver watched, and judges it. `driver` is the
// watched driver that the control's site hands it. An automation error that the
// operation raises passes through: the host reports it as the failure it is. It reads
// the status line from the face, so it cannot tell a run that wrote none (a waveform of
// no channel) from the run before: a host whose controls run more than once forwards its
// site's operationStarted() and operationEnded() to a RunJudge instead.
RunVerdict JudgeRun(AnalogIO& control, WatchedDriver& driver,
                    const std::function<Variant()>& operation);

// What a host's site keeps to judge every run of its control, however it was started
// (a method or the face's button): the watch over the host's driver and the last
// verdict. The site hands the control driver() and passes its operationStarted() and
// operationEnded() on to started() and ended().
class RunJudge {
 public:
  // `open` gives the host's driver on first use, and may raise as Site::driver() does.
  explicit RunJudge(std::function<Driver&()> open);
  WatchedDriver& driver();
  // The watched driver once driver() has opened it; nullptr before.
  const WatchedDriver* opened() const { return watched_ ? &*watched_ : nullptr; }
  void started();
  void ended(const std::optional<Variant>& result, const std::optional<std::string>& status);
  // The verdict of the last run that has ended; nothing before the first.
  const std::optional<RunVerdict>& last() const { return last_; }

 private:
  std::function<Driver&()> open_;
  std::optional<WatchedDriver> watched_;
  std::optional<RunVerdict> last_;
};

// The host's own stop of a running operation: it notes where the stop comes from, then
// asks the site for it. Safe from any thread and from a signal handler.
void RequestStop(Site& site, WatchedDriver& driver, StopFrom from) noexcept;

}  // namespace kx::host
