#pragma once

#include <cstdlib>
#include <string>

namespace kx::library {

// Where the driver library's configuration file is, the one rule that the library and
// every host that shows or edits the boards read it by.

// The environment variable that names the driver library's configuration file.
inline constexpr const char* kConfigVariable = "KESTRIX_SIM_CONFIG";

// An environment variable's value; "" when it is not set.
inline std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The per-user file, $XDG_CONFIG_HOME (when absolute, else ~/.config)/kestrix/sim.json;
// "" without a home.
inline std::string UserConfigFile() {
  std::string dir = EnvironmentValue("XDG_CONFIG_HOME");
  if (dir.empty() || dir.front() != '/') {
    const std::string home = EnvironmentValue("HOME");
    if (home.empty()) return "";
    dir = home + "/.config";
  }
  return dir + "/kestrix/sim.json";
}

// The file the user named through kConfigVariable; "" when none is named.
inline std::string NamedConfigFile() { return EnvironmentValue(kConfigVariable); }

}  // namespace kx::library
