#include "library/library_board.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "sim/config_file.h"
#include "sim/sim_driver.h"

namespace kx::library {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The per-user configuration file, or "" when there is no configuration directory.
std::string UserConfigFile() {
  std::string dir = Variable("XDG_CONFIG_HOME");
  if (dir.empty() || dir.front() != '/') {
    const std::string home = Variable("HOME");
    if (home.empty()) return "";
    dir = home + "/.config";
  }
  return dir + "/kestrix/sim.json";
}

struct Setup {
  std::unique_ptr<sim::SimDriver> board;
  std::string error;
};

// A file named by the variable must be there; the per-user file may be missing.
Setup Open() {
  Setup s;
  try {
    std::string file = Variable(kConfigVariable);
    sim::SimConfig config = sim::DefaultConfig();
    if (!file.empty()) {
      config = sim::ReadConfigFile(file);
    } else if (file = UserConfigFile(); !file.empty() && std::filesystem::exists(file)) {
      config = sim::ReadConfigFile(file);
    }
    s.board = std::make_unique<sim::SimDriver>(config);
  } catch (const sim::ConfigError& e) {
    s.error = std::string("The simulated board's configuration is refused: ") + e.what();
  }
  return s;
}

Setup& TheSetup() {
  static Setup setup = Open();
  return setup;
}

}  // namespace

Driver* Board() { return TheSetup().board.get(); }

const std::string& SetupError() { return TheSetup().error; }

}  // namespace kx::library
