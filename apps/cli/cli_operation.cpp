#include "cli/cli_operation.h"

#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "automation/convert.h"
#include "automation/text.h"
#include "cli/cli_progress.h"
#include "host/exit_status.h"
#include "host/interrupt_stop.h"
#include "host/late_bound.h"

namespace kx::cli {

namespace {

constexpr std::string_view kWaiting = "Waiting for";

// The status line says "Waiting for ..." from the arming of the trigger to the end of
// the run; the driver's count tells when the samples began to come.
ProgressState StateOf(CliControl& c, const Plan& plan, double elapsed) {
  const host::DriverProgress p = c.site().progress();
  ProgressState state;
  if (plan.kind == Plan::Kind::Acquisition) {
    const std::string status = c.status();
    if (status.starts_with(kWaiting) && p.retrieved == 0) {
      state.waiting = status;
    } else if (p.samples > 0) {
      state.done = static_cast<double>(p.retrieved) / p.samples;
    }
    return state;
  }
  if (plan.expected.count() > 0) state.done = elapsed / plan.expected.count();
  if (p.iterations > 0) {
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

// A failed call is told with the driver's error report (unless the control made it) and
// a line of its own; a run that fails with no call to blame says why.
void TellVerdict(const host::RunVerdict& verdict, host::WatchedDriver& driver, std::ostream& err,
                 const std::string& command) {
  if (verdict.good()) return;
  if (!verdict.failedCalls.empty()) {
    driver.reportFailedCall();
    const host::FailedCall& failed = verdict.failedCalls.front();
    err << "kestrix " << command << ": " << failed.call << " failed with status " << failed.status
        << "\n";
  } else if (verdict.stopped == host::StopFrom::Nowhere && !verdict.controlFailed) {
    err << "kestrix " << command << ": " << host::VerdictReason(verdict) << "\n";
  }
}

}  // namespace

host::RunVerdict WatchedRun(CliControl& c, std::ostream& err, const std::string& command,
                            const std::function<Variant()>& operation) {
  operation();
  // The operation is a method that runs the control's transfer, which the site's judge
  // hears start and end.
  const std::optional<host::RunVerdict>& verdict = c.site().judge().last();
  if (!verdict) throw std::logic_error("the command ran no operation of the control");
  TellVerdict(*verdict, c.site().watched(), err, command);
  return *verdict;
}

bool CallsSucceeded(CliControl& c, std::ostream& err, const std::string& command,
                    const std::function<void()>& operation) {
  const host::RunVerdict verdict = WatchedRun(c, err, command, [&] {
    operation();
    return Variant();
  });
  return verdict.failedCalls.empty();
}

Outcome RunOperation(CliControl& c, const Plan& plan, std::ostream& err,
                     const std::string& command) {
  Outcome outcome;
  {
    Progress progress(err, ShowsProgress(plan),
                      [&c, &plan](double elapsed) { return StateOf(c, plan, elapsed); });
    const Watching watching(c.site(), progress);
    const host::InterruptStop stop(c.site(), c.site().watched(),
                                   host::SecondInterrupt::EndsProcess);
    outcome.verdict =
        WatchedRun(c, err, command, [&] { return host::Call(c.control(), plan.method); });
    outcome.cancelled = host::InterruptStop::interrupted();
  }
  outcome.status = outcome.verdict.status;
  outcome.failed = !outcome.verdict.good();
  if (!outcome.status.empty()) err << "kestrix " << command << ": " << outcome.status << "\n";
  return outcome;
}

int ExitStatusOf(const Outcome& outcome) {
  if (outcome.cancelled) return host::kExitCancelled;
  return outcome.failed ? host::kExitFailed : host::kExitOk;
}

}  // namespace kx::cli
