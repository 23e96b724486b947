#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/events.h"

namespace kx::host {

// What the shell has recorded since the last `log`: driver calls, events and change
// notifications, one line each, in the order they happened.
class HostLog {
 public:
  void add(std::string line) { lines_.push_back(std::move(line)); }
  // Hands the lines over and forgets them.
  std::vector<std::string> take() { return std::exchange(lines_, {}); }
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

// The shell's receiver of a control's events: each one is recorded as `event NAME`.
class EventLogger : public EventSink {
 public:
  explicit EventLogger(HostLog& log) : log_(log) {}
  void onEvent(DispId, std::string_view name) override { log_.add("event " + std::string(name)); }

 private:
  HostLog& log_;
};

}  // namespace kx::host
