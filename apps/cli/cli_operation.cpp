/*
 * Runs one method of the control and judges how it ended. RunOperation calls the method with the
 * driver watched, Ctrl-C handled and, where ShowsProgress allows it, a progress line fed by
 * StateOf; the method's result, the status line and the driver's calls then decide the Outcome.
 * CallsSucceeded stands apart because the log command uses it without the rest.
 */
#include "cli/cli_operation.h"

#include <unistd.h>

#include <algorithm>

#include "automation/convert.h"
#include "automation/text.h"
#include "cli/cli_progress.h"
#include "host/exit_status.h"
#include "host/interrupt_stop.h"
#include "host/late_bound.h"

namespace kx::host {

namespace {

constexpr std::string_view kWaiting = "Waiting for";

bool ErrorStatus(const std::string& status) {
  return FoldCase(status).find("error") != std::string::npos;
}

bool FailedResult(const Variant& result) {
  const std::optional<int32_t> r = TryI4(result, Locale::C());
  return r && *r == -1;
}

// The status line says "Waiting for ..." from the arming of the trigger to the end of
// the run; the driver's count tells when the samples began to come.
ProgressState StateOf(CliControl& c, const Plan& plan, double elapsed) {
  const DriverProgress p = c.site().progress();
  ProgressState state;
  if (plan.kind == Plan::Kind::Acquisition) {
    const std::string status = c.status();
    if (status.starts_with(kWaiting) && p.retrieved == 0) {
      state.waiting = status;
    } else if (p.samples > 0) {
      // 100 of 400 samples give 0.25; the cast keeps the division in floating point.
      state.done = static_cast<double>(p.retrieved) / p.samples;
    }
    return state;
  }
  if (plan.expected.count() > 0) state.done = elapsed / plan.expected.count();
  if (p.iterations > 0) {
    // One is added to name the current iteration, capped at the total: of 3 iterations, played 0
    // shows 1 and played 3 still shows 3.
    state.detail = "iteration " + std::to_string(std::min(p.played + 1, p.iterations)) + " of " +
                   std::to_string(p.iterations);
  }
  return state;
}

bool ShowsProgress(const Plan& plan) {
  if (plan.kind == Plan::Kind::SinglePoint || ::isatty(STDERR_FILENO) != 1) return false;
  return plan.waits || plan.expected >= Progress::kShortest;
}

// The site's watcher lives as long as the progress line it draws.
class Watching {
 public:
  // The callback holds a reference to progress, so the destructor clears it before progress goes.
  Watching(CliSite& site, Progress& progress) : site_(site) {
    site.watch([&progress] { progress.update(); });
  }
  ~Watching() { site_.watch({}); }
  Watching(const Watching&) = delete;
  Watching& operator=(const Watching&) = delete;

 private:
  CliSite& site_;
};

}  // namespace

bool CallsSucceeded(CliControl& c, std::ostream& err, const std::string& command,
                    const std::function<void()>& operation) {
  WatchedDriver& driver = c.site().watched();
  driver.watchCalls();
  // If the operation throws, the report below is skipped and the exception passes to the caller.
  operation();
  const std::optional<FailedCall>& failed = driver.failedCall();
  if (!failed) return true;
  driver.reportFailedCall();
  err << "kestrix " << command << ": " << failed->call << " failed with status " << failed->status
      << "\n";
  return false;
}

Outcome RunOperation(CliControl& c, const Plan& plan, std::ostream& err,
                     const std::string& command) {
  Variant result;
  bool cancelled = false;
  bool succeeded = true;
  {
    // Destruction runs in reverse order: the interrupt handling, the watcher, then the progress
    // line it draws. Closing the block early puts this before the status message on the same
    // stream.
    Progress progress(err, ShowsProgress(plan),
                      [&c, &plan](double elapsed) { return StateOf(c, plan, elapsed); });
    const Watching watching(c.site(), progress);
    const InterruptStop stop(c.site(), SecondInterrupt::EndsProcess);
    succeeded = CallsSucceeded(c, err, command, [&] { result = Call(c.control(), plan.method); });
    cancelled = InterruptStop::interrupted();
  }
  Outcome outcome{c.status(), false, cancelled};
  outcome.failed = !succeeded || FailedResult(result) || ErrorStatus(outcome.status);
  if (!outcome.status.empty()) err << "kestrix " << command << ": " << outcome.status << "\n";
  return outcome;
}

int ExitStatusOf(const Outcome& outcome) {
  // Cancellation is tested first, because a stopped run may also be marked failed.
  if (outcome.cancelled) return kExitCancelled;
  return outcome.failed ? kExitFailed : kExitOk;
}

}  // namespace kx::host
