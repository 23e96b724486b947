/*
 * Connects a control to the shell: driver calls and property changes go to the shared log, while
 * dialog actions and scheduled input pass through one queue.
 */
#include "kestrix/shell_site.h"

#include <ctime>

namespace kx::host {

ShellSite::ShellSite(DriverChoice& drivers, HostLog& log, std::ostream& out)
    : drivers_(drivers),
      log_(log),
      dialogs_(out, [this](std::function<void()> action) { input(std::move(action)); }) {}

// The logging wrapper is made on the first call and kept. When open() raises, nothing is stored
// and the next call tries again.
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
  // tm counts years from 1900 and months from 0: 124 and 0 give January 2024.
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void ShellSite::yield() { schedule_.onYield(queue_); }

void ShellSite::input(std::function<void()> action) {
  queue_.post(std::move(action));
  queue_.drain();
}

}  // namespace kx::host
