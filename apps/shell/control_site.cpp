#include "shell/control_site.h"

namespace kx::shell {

void ControlSite::yield() {
  shared_.yield();
  // The shell asks for a stop only on Ctrl-C.
  if (shared_.takeStopRequest())
    host::RequestStop(*this, judge_.driver(), host::StopFrom::Interrupt);
}

}  // namespace kx::shell
