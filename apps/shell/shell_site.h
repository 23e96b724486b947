#pragma once

#include <functional>
#include <optional>
#include <ostream>

#include "core/site.h"
#include "host/dialog_runner.h"
#include "host/driver_choice.h"
#include "host/host_log.h"
#include "log/logging_driver.h"
#include "shell/yield_schedule.h"
#include "toolkit/event_queue.h"

namespace kx::shell {

// What the shell shares between its controls, each of which has a site of its own that
// forwards here (ControlSite): the chosen driver with every call recorded, change
// notifications recorded, the script's locale and date, the yield that runs queued face
// input, and dialogs shown as lines.
class ShellSite : public Site {
 public:
  ShellSite(host::DriverChoice& drivers, host::HostLog& log, std::ostream& out);

  Driver& driver() override;
  void propertyChanged(std::string_view name) override;
  const Locale& locale() const override { return locale_; }
  Date today() const override;
  const MonotonicClock& clock() const override { return drivers_.clock(); }
  void yield() override;
  tk::ModalRunner& modal() override { return dialogs_; }

  void setLocale(Locale locale) { locale_ = locale; }
  void setToday(Date date) { today_ = date; }
  YieldSchedule& schedule() { return schedule_; }
  // User input: the action goes through the event queue, which is drained at once.
  void input(std::function<void()> action);

 private:
  host::DriverChoice& drivers_;
  host::HostLog& log_;
  std::optional<LoggingDriver> logging_;
  Locale locale_ = Locale::English();
  std::optional<Date> today_;  // the system's date when not set
  tk::EventQueue queue_;
  YieldSchedule schedule_;
  host::DialogRunner dialogs_;
};

}  // namespace kx::shell
