#pragma once

#include <csignal>

#include "core/site.h"
#include "host/watched_driver.h"

namespace kx::host {

// What a second Ctrl-C does while the first one's stop is still being taken.
enum class SecondInterrupt {
  Stops,        // asks for the stop again (the shell)
  EndsProcess,  // ends the process as an unhandled Ctrl-C does (the command line)
};

// While it lives, Ctrl-C (SIGINT) asks the site's running operation to stop, by the same
// path as the face's Cancel button, instead of ending the process. Outside of it Ctrl-C
// ends the shell as usual. One at a time.
class InterruptStop {
 public:
  explicit InterruptStop(Site& site, SecondInterrupt second = SecondInterrupt::Stops);
  // The same, and the stop is noted on the site's watched driver as an interrupt's, so
  // that the run's verdict tells where its stop came from.
  InterruptStop(Site& site, WatchedDriver& watched, SecondInterrupt second);
  ~InterruptStop();
  InterruptStop(const InterruptStop&) = delete;
  InterruptStop& operator=(const InterruptStop&) = delete;

  // Whether Ctrl-C came while it lived.
  static bool interrupted();

 private:
  InterruptStop(Site& site, WatchedDriver* watched, SecondInterrupt second);

  struct sigaction previous_ {};
};

}  // namespace kx::host
