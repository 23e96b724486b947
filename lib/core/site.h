#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "automation/locale.h"
#include "automation/variant.h"
#include "driver_interface/clock.h"
#include "driver_interface/driver.h"
#include "toolkit/event_queue.h"

namespace kx {

struct Date {
  int year = 2000;
  int month = 1;
  int day = 1;
};

// Everything the control needs from its host, handed to it at creation. Tests give it
// fakes; hosts give it real parts.
//
// The contract between a host and the controls it holds:
//
// - One site per control. A host with several controls gives each its own site, which
//   forwards to the services the host shares between them; so the host knows which
//   control changed a property and whose driver error it reports.
//
// - Threads. Every call into the control and every call the control makes into the
//   driver come from the host's user-interface thread. A driver may run threads of its
//   own (one that fills a buffer in the background, say), but it never calls back into
//   the control or the site. The one exception to the thread rule is requestStop().
//
// - yield() is where a running operation lets the user interface live: it processes
//   what is pending (clicks, typing, host calls), and any of that may re-enter the
//   control: a setter, a second Acquire (refused while one runs), a release of the
//   control (which lives on until the running operation has returned). It is where a
//   real-time host waits briefly, and where a virtual-time host advances its clock.
//   yield() does not throw: input that fails is the host's to report.
//
// - A host-side stop. requestStop() ends a running waveform operation by the same path
//   as the face's Cancel button: the operation takes the request after its next yield
//   and treats it as a click on Cancel. It only stores an atomic flag, so it may be
//   called from any thread and from a signal handler (a command-line host on Ctrl-C, a
//   window closing its document). A request made while nothing runs is dropped when the
//   next operation starts.
//
// - What the face changed. The face is a model that the control changes only while the
//   host has called into it (a property, a method, a user input the host delivered) or
//   while an operation runs, up to its next yield. A graphical host therefore re-reads
//   the face after each call into the control returns and at the start of each yield,
//   before it processes input; there is no change notification per element.
class Site {
 public:
  Site() = default;
  Site(const Site&) = delete;
  Site& operator=(const Site&) = delete;
  virtual ~Site() = default;

  // The board driver (with its error report). Raises an automation error naming what is
  // missing when no driver can be loaded.
  virtual Driver& driver() = 0;
  // Tells the host that a property changed, so that it marks its document changed.
  virtual void propertyChanged(std::string_view name) = 0;
  virtual const Locale& locale() const = 0;
  // The calendar date, for what the user reads (the about box's year).
  virtual Date today() const = 0;
  // The clock that time is measured with.
  virtual const MonotonicClock& clock() const = 0;
  // Lets the user interface process what is pending (see above).
  virtual void yield() = 0;
  virtual tk::ModalRunner& modal() = 0;

  // A run of the control's operation, however it was started (Acquire, Send, the face's
  // button), as it starts and once it has ended: `result` is what it returns, nothing
  // for a run that a fault ended (the fault then goes on to the caller), and `status` the
  // last text the run put on the status line, nothing when it put none (the line then
  // still shows an earlier run's). A host judges its runs here, for those it did not
  // start itself too; neither may throw. A run refused because another one is running is
  // not told.
  virtual void operationStarted() {}
  virtual void operationEnded(const std::optional<Variant>& /*result*/,
                              const std::optional<std::string>& /*status*/) {}

  // The host-side stop (see above).
  void requestStop() noexcept { stop_.store(true, std::memory_order_relaxed); }
  // Takes a stop request: true once per request.
  bool takeStopRequest() noexcept { return stop_.exchange(false, std::memory_order_relaxed); }

 private:
  static_assert(std::atomic<bool>::is_always_lock_free,
                "a stop requested from a signal handler needs a lock-free flag");
  std::atomic<bool> stop_{false};
};

}  // namespace kx
