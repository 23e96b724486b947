#include "shell/control_site.h"

namespace kx::host {

void ControlSite::yield() {
  shared_.yield();
  // The shell asks for a stop only on Ctrl-C.
  if (shared_.takeStopRequest()) RequestStop(*this, judge_.driver(), StopFrom::Interrupt);
}

}  // namespace kx::host
