#include "shell/shell_site.h"

#include <time.h>

#include <ctime>

namespace kx::shell {

ShellSite::ShellSite(host::DriverChoice& drivers, host::HostLog& log, std::ostream& out)
    : drivers_(drivers),
      log_(log),
      dialogs_(out, [this](std::function<void()> action) { input(std::move(action)); }) {}

Driver& ShellSite::driver() {
  if (!logging_)
    logging_.emplace(drivers_.open(), [this](std::string line) { log_.add(std::move(line)); });
  return *logging_;
}

void ShellSite::propertyChanged(std::string_view name) { log_.add("changed " + std::string(name)); }

Date ShellSite::today() const {
  if (today_) return *today_;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// A board on the system's clock moves on its own: the wait gives it about a millisecond
// before the next check, as a host's message loop would, rather than asking again at
// once. One nanosleep, so that a signal (Ctrl-C) ends it early.
void ShellSite::yield() {
  if (drivers_.realTime()) {
    const timespec pause{0, 1000000};
    ::nanosleep(&pause, nullptr);
  }
  schedule_.onYield(queue_);
}

void ShellSite::input(std::function<void()> action) {
  queue_.post(std::move(action));
  queue_.drain();
}

}  // namespace kx::shell
