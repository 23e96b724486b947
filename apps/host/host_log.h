#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/events.h"

namespace kx::host {

// What the shell has recorded since the last `log`: driver calls, events and change
// notifications, one line each, in the order they happened.
//
// A long run records a line for every status query, so the record is bounded: past
// kKept lines it holds the first kKept / 2 and the last kKept / 2, and counts the lines
// in between that it let go. Below the bound it holds everything.
class HostLog {
 public:
  static constexpr size_t kKept = 100000;

  void add(std::string line);
  // Hands the lines over and forgets them; where lines were let go, one line in their
  // place says how many.
  std::vector<std::string> take();
  void clear();

 private:
  std::vector<std::string> first_;
  std::deque<std::string> last_;
  size_t dropped_ = 0;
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
