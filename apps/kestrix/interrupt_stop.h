#pragma once

#include <csignal>

#include "core/site.h"

namespace kx::host {

// While it lives, Ctrl-C (SIGINT) asks the site's running operation to stop, by the same
// path as the face's Cancel button, instead of ending the process. Outside of it Ctrl-C
// ends the shell as usual. One at a time.
class InterruptStop {
 public:
  explicit InterruptStop(Site& site);
  ~InterruptStop();
  InterruptStop(const InterruptStop&) = delete;
  InterruptStop& operator=(const InterruptStop&) = delete;

 private:
  struct sigaction previous_ {};
};

}  // namespace kx::host
