#include "kestrix/driver_choice.h"

#include "automation/error.h"

namespace kx::host {

void DriverChoice::choose(Kind kind, std::optional<std::string> file) {
  if (opened_) Raise(err::InvalidCall, "The driver is chosen before the first control is created");
  kind_ = kind;
  file_ = std::move(file);
  script_ = kind == Kind::Script ? std::make_unique<ScriptDriver>() : nullptr;
}

ScriptDriver& DriverChoice::script() {
  if (!script_) Raise(err::InvalidCall, "This command needs the scripted driver (driver script)");
  return *script_;
}

// The simulated board and the driver library are the drivers still to come; until they
// are there, a control cannot be created with them.
Driver& DriverChoice::open() {
  if (opened_) return *opened_;
  switch (kind_) {
    case Kind::Script:
      opened_ = script_.get();
      break;
    case Kind::Sim:
      Raise(err::CannotCreate,
            "The simulated board is not available yet: choose the scripted driver (driver script)");
    case Kind::Library:
      Raise(err::CannotCreate,
            "The driver library is not available yet: choose the scripted driver (driver script)");
  }
  return *opened_;
}

}  // namespace kx::host
