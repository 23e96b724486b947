/*
 * Runs the shared yield first, so a stop requested during it is taken at once by this control.
 */
#include "shell/control_site.h"

namespace kx::host {

void ControlSite::yield() {
  shared_.yield();
  if (shared_.takeStopRequest()) requestStop();
}

}  // namespace kx::host
