#include "library/library_board.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>

#include "comedi/comedi_config.h"
#include "comedi/comedi_driver.h"
#include "comedi/comedilib_api.h"
#include "library/library_config.h"
#include "sim/config_file.h"
#include "sim/sim_driver.h"

namespace kx::library {

namespace {

// A file named by the variable must be there; the per-user file may be missing.
std::optional<std::string> ConfigFile() {
  std::string file = NamedConfigFile();
  if (!file.empty()) return file;
  if (file = UserConfigFile(); !file.empty() && std::filesystem::exists(file)) return file;
  return std::nullopt;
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

// The backend the host chose, else the one the configuration names; a host's choice of
// the other backend than the file's takes that backend's built-in settings.
Setup Open(const std::optional<std::string>& chosen) {
  Setup s;
  const std::optional<std::string> file = ConfigFile();
  // Nothing may leave the library through its C functions: every failure of the set-up
  // becomes the error that the loader reports.
  try {
    const LibraryConfig c = file ? ReadLibraryConfig(*file) : LibraryConfig{};
    s.backend = chosen.value_or(c.backend);
    const bool own = file && s.backend == c.backend;
    if (s.backend == "comedi") {
      s.board = OpenComedi(own ? *c.comedi : comedi::ComediConfig{});
    } else {
      s.board = std::make_unique<sim::SimDriver>(own ? *c.sim : sim::DefaultConfig());
    }
  } catch (const sim::ConfigError& e) {
    s.error = std::string("The simulated board's configuration is refused: ") + e.what();
  } catch (const comedi::ConfigError& e) {
    s.error = std::string("The driver library's configuration is refused: ") + e.what();
  } catch (const std::bad_alloc&) {
    s.error = "The driver library cannot be set up: Out of memory";
  } catch (const std::exception& e) {
    s.error = std::string("The driver library cannot be set up: ") + e.what();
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
