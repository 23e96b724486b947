/*
 * Runs one method of the control while a progress line and the Ctrl-C handling are in place, then
 * judges the end by both the method's result and the status line. Outcome carries that judgement
 * to ExitStatusOf.
 */
#include "kestrix/cli_operation.h"

#include <unistd.h>

#include "automation/convert.h"
#include "automation/text.h"
#include "kestrix/cli_progress.h"
#include "kestrix/cli_status.h"
#include "kestrix/interrupt_stop.h"
#include "kestrix/late_bound.h"

namespace kx::host {

namespace {

bool ErrorStatus(const std::string& status) {
  return FoldCase(status).find("error") != std::string::npos;
}

bool FailedResult(const Variant& result) {
  const std::optional<int32_t> r = TryI4(result, Locale::C());
  return r && *r == -1;
}

}  // namespace

Outcome RunOperation(CliControl& c, std::string_view method, std::chrono::duration<double> expected,
                     std::ostream& err, const std::string& command) {
  Variant result;
  bool cancelled = false;
  {
    Progress progress(err, ::isatty(STDERR_FILENO) == 1, expected, [&c] { return c.status(); });
    c.site().watch([&progress] { progress.update(); });
    const InterruptStop stop(c.site(), SecondInterrupt::EndsProcess);
    try {
      result = Call(c.control(), method);
    } catch (...) {
      // The watch callback refers to progress, which ends with this block, so it is taken off on
      // the failing path as well as on the normal one.
      c.site().watch({});
      throw;
    }
    c.site().watch({});
    cancelled = InterruptStop::interrupted();
  }
  Outcome outcome{c.status(), false, cancelled};
  outcome.failed = FailedResult(result) || ErrorStatus(outcome.status);
  // Written after the block, when the destructor of progress has already cleared its line.
  if (!outcome.status.empty()) err << "kestrix " << command << ": " << outcome.status << "\n";
  return outcome;
}

int ExitStatusOf(const Outcome& outcome) {
  // A cancelled operation may also count as failed; the cancellation decides.
  if (outcome.cancelled) return kExitCancelled;
  return outcome.failed ? kExitFailed : kExitOk;
}

}  // namespace kx::host
