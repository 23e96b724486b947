#include "library/library_board.h"

#include <sys/stat.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "comedi/comedi_config.h"
#include "comedi/comedi_driver.h"
#include "comedi/comedilib_api.h"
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

// A file named by the variable must be there; the per-user file may be missing.
std::optional<std::string> ConfigFile() {
  std::string file = Variable(kConfigVariable);
  if (!file.empty()) return file;
  if (file = UserConfigFile(); !file.empty() && std::filesystem::exists(file)) return file;
  return std::nullopt;
}

// The configuration as JSON. Only a regular file is read: a pipe or a device named by
// mistake would hold the host up.
nlohmann::json ReadJson(const std::string& file) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) throw comedi::ConfigError(file + ": cannot be read");
  if (!S_ISREG(info.st_mode)) throw comedi::ConfigError(file + ": is not a regular file");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) throw comedi::ConfigError(file + ": cannot be read");
  try {
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw comedi::ConfigError(file + ": is not JSON: " + e.what());
  }
}

struct Setup {
  std::string backend;
  std::unique_ptr<Driver> board;
  std::string error;
};

std::unique_ptr<Driver> OpenComedi(const comedi::ComediConfig& config) {
  static comedi::Comedilib api;
  return std::make_unique<comedi::ComediDriver>(
      api, config, [](std::string_view line) { std::cerr << line << '\n'; });
}

// What a configuration file says. A file the simulated board takes as it is names no
// backend (it refuses any setting it does not know); any other is read again for its
// "backend", and a file without one is refused as the simulated board's.
struct Written {
  std::string backend = "sim";
  std::optional<sim::SimConfig> sim;
  nlohmann::json settings = nlohmann::json::object();
};

Written ReadWritten(const std::string& file) {
  Written w;
  try {
    w.sim = sim::ReadConfigFile(file);
    return w;
  } catch (const sim::ConfigError&) {
    const std::exception_ptr refused = std::current_exception();
    try {
      w.settings = ReadJson(file);
    } catch (const comedi::ConfigError&) {
      std::rethrow_exception(refused);
    }
    if (!w.settings.is_object() || !w.settings.contains("backend")) std::rethrow_exception(refused);
  }
  const nlohmann::json& named = w.settings["backend"];
  w.backend = named.is_string() ? named.get<std::string>() : "";
  if (w.backend != "sim" && w.backend != "comedi")
    throw comedi::ConfigError(file + ": backend: must be one of sim, comedi");
  w.settings.erase("backend");
  if (w.backend == "sim") w.sim = sim::ParseConfig(w.settings.dump(), file);
  return w;
}

// The backend the host chose, else the one the configuration names; a host's choice of
// the other backend than the file's takes that backend's built-in settings.
Setup Open(const std::optional<std::string>& chosen) {
  Setup s;
  const std::optional<std::string> file = ConfigFile();
  try {
    const Written w = file ? ReadWritten(*file) : Written{};
    s.backend = chosen.value_or(w.backend);
    const bool own = file && s.backend == w.backend;
    if (s.backend == "comedi") {
      s.board =
          OpenComedi(own ? comedi::ParseComediConfig(w.settings, *file) : comedi::ComediConfig{});
    } else {
      s.board = std::make_unique<sim::SimDriver>(own ? *w.sim : sim::DefaultConfig());
    }
  } catch (const sim::ConfigError& e) {
    s.error = std::string("The simulated board's configuration is refused: ") + e.what();
  } catch (const comedi::ConfigError& e) {
    s.error = std::string("The driver library's configuration is refused: ") + e.what();
  }
  return s;
}

std::optional<std::string>& ChosenBackend() {
  static std::optional<std::string> chosen;
  return chosen;
}

std::unique_ptr<Setup>& SetupSlot() {
  static std::unique_ptr<Setup> setup;
  return setup;
}

Setup& TheSetup() {
  std::unique_ptr<Setup>& setup = SetupSlot();
  if (!setup) setup = std::make_unique<Setup>(Open(ChosenBackend()));
  return *setup;
}

}  // namespace

Driver* Board() { return TheSetup().board.get(); }

const std::string& SetupError() { return TheSetup().error; }

std::string ChooseBackend(const std::string& backend) {
  if (backend != "sim" && backend != "comedi")
    return "\"" + backend + "\" is not a backend of the driver library: give sim or comedi";
  const std::unique_ptr<Setup>& setup = SetupSlot();
  if (setup && !setup->backend.empty() && setup->backend != backend)
    return "The driver library already works on the " + setup->backend + " backend";
  ChosenBackend() = backend;
  return "";
}

}  // namespace kx::library
