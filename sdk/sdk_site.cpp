#include "sdk_site.h"

#include <iostream>
#include <thread>

#include "host/system_date.h"

namespace kestrix::sdk {

// A modal dialog (the about box) has no user to answer it: it is told on standard error
// and closed, as the command line does.
SdkSite::SdkSite(kx::host::DriverChoice& drivers)
    : drivers_(drivers),
      judge_([&drivers]() -> kx::Driver& { return drivers.open(); }),
      dialogs_(std::cerr, [](std::function<void()> action) { action(); }) {}

kx::Date SdkSite::today() const { return kx::host::SystemDate(); }

void SdkSite::yield() {
  if (drivers_.realTime()) std::this_thread::sleep_for(kTick);
}

}  // namespace kestrix::sdk
