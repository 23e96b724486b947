#pragma once

#include <string_view>

#include "automation/locale.h"
#include "engine/driver.h"
#include "toolkit/event_queue.h"

namespace kx {

struct Date {
  int year = 2000;
  int month = 1;
  int day = 1;
};

// Everything the control needs from its host, handed to it at creation. Tests give it
// fakes; hosts give it real parts.
class Site {
 public:
  virtual ~Site() = default;
  // The board driver (with its error report). Raises an automation error naming what is
  // missing when no driver can be loaded.
  virtual Driver& driver() = 0;
  // Tells the host that a property changed, so that it marks its document changed.
  virtual void propertyChanged(std::string_view name) = 0;
  virtual const Locale& locale() const = 0;
  virtual Date today() const = 0;
  // Lets the user interface process what is pending (the event queue).
  virtual void yield() = 0;
  virtual tk::ModalRunner& modal() = 0;
};

}  // namespace kx
