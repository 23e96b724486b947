#include "cli/cli_site.h"

#include <time.h>

#include <ctime>

namespace kx::cli {

CliSite::CliSite(host::DriverChoice& drivers, std::ostream& err)
    : drivers_(drivers),
      judge_([&drivers]() -> Driver& { return drivers.open(); }),
      dialogs_(err, [](std::function<void()> action) { action(); }) {}

Driver& CliSite::driver() { return judge_.driver(); }

Date CliSite::today() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// The operation has polled the driver before it yields, so only a board on the system's
// clock can be waited for: the scripted driver and a board in virtual time convert when
// asked, and sleeping for them would only stretch the run. One nanosleep, not a loop: a
// signal ends the sleep early (EINTR), so that a stop asked for by Ctrl-C is taken at once
// by the operation's next check.
void CliSite::yield() {
  if (drivers_.realTime()) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(kTick).count();
    const timespec tick{0, static_cast<long>(ns)};
    ::nanosleep(&tick, nullptr);
  }
  if (watcher_) watcher_();
}

}  // namespace kx::cli
