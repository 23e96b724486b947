#pragma once

#include <string>

#include "engine/driver.h"

namespace kx::library {

// The environment variable that names the driver library's configuration file; without
// it the library reads kestrix/sim.json of the per-user configuration directory
// ($XDG_CONFIG_HOME, else ~/.config), and without that file it uses the built-in boards.
inline constexpr const char* kConfigVariable = "KESTRIX_SIM_CONFIG";

// The simulated board of this process, set up on first use from the configuration; null
// when the configuration cannot be used.
Driver* Board();

// Why Board() is null, naming the configuration file; empty when it is not.
const std::string& SetupError();

}  // namespace kx::library
