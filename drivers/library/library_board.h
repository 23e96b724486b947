#pragma once

#include <string>

#include "driver_interface/driver.h"
#include "library/config_location.h"

namespace kx::library {

// The library reads the file that kConfigVariable names (library/config_location.h);
// without it kestrix/sim.json of the per-user configuration directory, and without that
// file it uses the built-in boards. The file's "backend" chooses the simulated board
// ("sim", the default) or the real boards of this machine through comedilib ("comedi").

// The board driver of this process, set up on first use from the configuration; null
// when the configuration cannot be used.
Driver* Board();

// Has the first Board() use `backend` ("sim" or "comedi") whatever the configuration
// says; "" when it can, else why not.
std::string ChooseBackend(const std::string& backend);

// Why Board() is null, naming the configuration file; empty when it is not.
const std::string& SetupError();

}  // namespace kx::library
