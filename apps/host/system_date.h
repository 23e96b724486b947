#pragma once

#include "core/site.h"

namespace kx::host {

// Today's date in the system's local time, as a host's site reports it.
Date SystemDate();

}  // namespace kx::host
