#include "host/interrupt_stop.h"

#include <atomic>

namespace kx::host {

namespace {

// The site whose operation Ctrl-C stops. A signal handler may only touch lock-free
// atomics; requestStop() is one store into such a flag.
std::atomic<Site*> gStopping{nullptr};
std::atomic<WatchedDriver*> gWatched{nullptr};
std::atomic<int> gInterrupts{0};
std::atomic<bool> gSecondEnds{false};
static_assert(std::atomic<Site*>::is_always_lock_free);
static_assert(std::atomic<WatchedDriver*>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

// A second Ctrl-C that ends the process does so as the default action would, so that
// the parent sees a process ended by SIGINT. signal() and raise() may be called here.
extern "C" void OnInterrupt(int) {
  if (gInterrupts.fetch_add(1) > 0 && gSecondEnds.load()) {
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
    return;
  }
  if (WatchedDriver* watched = gWatched.load()) watched->noteStop(StopFrom::Interrupt);
  if (Site* site = gStopping.load()) site->requestStop();
}

}  // namespace

InterruptStop::InterruptStop(Site& site, SecondInterrupt second)
    : InterruptStop(site, nullptr, second) {}

InterruptStop::InterruptStop(Site& site, WatchedDriver& watched, SecondInterrupt second)
    : InterruptStop(site, &watched, second) {}

// Everything the handler reads is in place before the handler is.
InterruptStop::InterruptStop(Site& site, WatchedDriver* watched, SecondInterrupt second) {
  // A request left over from an earlier command is not meant for this one.
  site.takeStopRequest();
  gInterrupts.store(0);
  gSecondEnds.store(second == SecondInterrupt::EndsProcess);
  gWatched.store(watched);
  gStopping.store(&site);
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previous_);
}

InterruptStop::~InterruptStop() {
  sigaction(SIGINT, &previous_, nullptr);
  gStopping.store(nullptr);
  gWatched.store(nullptr);
}

bool InterruptStop::interrupted() { return gInterrupts.load() > 0; }

}  // namespace kx::host
