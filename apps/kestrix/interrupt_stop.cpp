#include "kestrix/interrupt_stop.h"

#include <atomic>

namespace kx::host {

namespace {

// The site whose operation Ctrl-C stops. A signal handler may only touch lock-free
// atomics; requestStop() is one store into such a flag.
std::atomic<Site*> gStopping{nullptr};
static_assert(std::atomic<Site*>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
  if (Site* site = gStopping.load()) site->requestStop();
}

}  // namespace

InterruptStop::InterruptStop(Site& site) {
  // A request left over from an earlier command is not meant for this one.
  site.takeStopRequest();
  gStopping.store(&site);
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previous_);
}

InterruptStop::~InterruptStop() {
  sigaction(SIGINT, &previous_, nullptr);
  gStopping.store(nullptr);
}

}  // namespace kx::host
