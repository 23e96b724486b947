#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "automation/error.h"
#include "automation/property_bag.h"
#include "core/analog_io.h"
#include "host/driver_choice.h"
#include "host/host_log.h"
#include "shell/control_site.h"
#include "shell/shell_site.h"
#include "ui/property_pages.h"

namespace kx::shell {

// A control placed by the shell, under its name, with its own site.
struct HostedControl {
  std::string name;
  std::unique_ptr<ControlSite> site;
  std::shared_ptr<AnalogIO> control;
  uint32_t events = 0;  // the cookie of the shell's connection to its events
};

// Error numbers of the shell itself: nothing to work on (no control, no pages).
inline constexpr int32_t kNoObject = 91;

// The numbers N of the controls named AnalogION (in any case), so that the lowest number
// that no control uses is found without looking at every control.
class DefaultNumbers {
 public:
  void take(std::string_view name);
  void release(std::string_view name);
  size_t lowestFree();

 private:
  std::unordered_set<size_t> taken_;
  // Every number below next_ is taken but those in freed_.
  std::set<size_t> freed_;
  size_t next_ = 1;
};

// Everything the commands of one shell work on.
class ShellState {
 public:
  explicit ShellState(std::ostream& out);
  ~ShellState();  // the controls are released in the order they were created
  ShellState(const ShellState&) = delete;
  ShellState& operator=(const ShellState&) = delete;

  std::ostream& out;
  host::HostLog log;
  host::DriverChoice drivers;
  ShellSite site;  // the services every control's site forwards to

  // Runs an action; a failure is printed as `error N: DESCRIPTION`.
  void perform(const std::function<void()>& action);
  void report(const AutomationError& e);
  // Face input of a command, through the event queue; failures are printed.
  void input(std::function<void()> action);

  // Controls.
  HostedControl& current();  // raises kNoObject when there is none
  AnalogIO& control() { return *current().control; }
  HostedControl* find(std::string_view name);
  HostedControl& get(std::string_view name);  // raises 9 for an unknown name
  std::string nextDefaultName();
  // Creates a control named `name` and makes it current; with a bag, restores it from
  // the bag. Raises before anything is created when the name is taken or the driver
  // cannot be opened.
  HostedControl& create(const std::string& name, const PropertyBag* bag);
  void destroyCurrent();
  void select(HostedControl& c) { current_ = &c; }

  // Property pages.
  void openPages(std::vector<HostedControl*> selection);
  PropertyPages& pages();  // raises kNoObject when none are open

 private:
  void closePages();

  std::shared_ptr<host::EventLogger> events_;
  std::vector<std::unique_ptr<HostedControl>> controls_;
  // The sites of released controls that live on (an operation of theirs still runs),
  // kept until their controls are gone.
  std::vector<std::pair<std::weak_ptr<AnalogIO>, std::unique_ptr<ControlSite>>> retiredSites_;
  std::unordered_map<std::string, HostedControl*> byName_;  // by the name, case folded
  DefaultNumbers defaultNumbers_;
  HostedControl* current_ = nullptr;
  std::unique_ptr<PropertyPages> pages_;
  std::vector<std::string> pagesSelection_;
};

}  // namespace kx::shell
