#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/driver.h"
#include "script/script_driver.h"

namespace kx::host {

// The board driver behind every control of the shell: chosen by `driver` before the
// first control is created, opened when the first control needs it, kept from then on.
class DriverChoice {
 public:
  enum class Kind { Library, Sim, Script };

  // Raises "Invalid procedure call" (5) once a control has opened the driver.
  void choose(Kind kind, std::optional<std::string> file);
  // The scripted driver; raises 5 when another driver is chosen.
  ScriptDriver& script();
  // The chosen driver, opened on the first call. Raises "can't create object" (429)
  // when the chosen driver is not available.
  Driver& open();

 private:
  Kind kind_ = Kind::Library;        // what a host uses when nothing else is said
  std::optional<std::string> file_;  // the simulated board's configuration or the library's path
  std::unique_ptr<ScriptDriver> script_;
  Driver* opened_ = nullptr;
};

}  // namespace kx::host
