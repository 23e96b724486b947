#include "host/driver_choice.h"

#include "automation/error.h"
#include "sim/config_file.h"

namespace kx::host {

namespace {

// Sets `realTime` from the configuration before the driver is built. Only ConfigError is
// translated; other exceptions pass through.
std::unique_ptr<Driver> OpenSim(const std::optional<std::string>& file, const sim::SimClock& clock,
                                bool& realTime) {
  try {
    const sim::SimConfig config = file ? sim::ReadConfigFile(*file) : sim::DefaultConfig();
    realTime = config.clock == sim::ClockMode::RealTime;
    return std::make_unique<sim::SimDriver>(config, sim::SimDriver::StandardError(), &clock);
  } catch (const sim::ConfigError& e) {
    Raise(err::CannotCreate,
          std::string("The simulated board's configuration is refused: ") + e.what());
  }
}

std::unique_ptr<Driver> OpenLibrary(const std::string& backend) {
  try {
    return std::make_unique<library::LibraryDriver>(library::LibraryNames{}, backend);
  } catch (const library::LoadError& e) {
    Raise(err::CannotCreate, e.what());
  }
}

// Names match exactly, case included.
std::optional<DriverChoice::Kind> KindNamed(std::string_view name) {
  if (name == "library") return DriverChoice::Kind::Library;
  if (name == "sim") return DriverChoice::Kind::Sim;
  if (name == "script") return DriverChoice::Kind::Script;
  if (name == "comedi") return DriverChoice::Kind::Comedi;
  return std::nullopt;
}

}  // namespace

DriverForm ParseDriverForm(std::string_view text) {
  // Only the first colon separates, so "sim:a:b" names the file "a:b". Without a colon, substr(0,
  // npos) takes the whole text as the name.
  const size_t colon = text.find(':');
  const std::optional<DriverChoice::Kind> kind = KindNamed(text.substr(0, colon));
  if (!kind)
    Raise(err::InvalidCall, "\"" + std::string(text) + "\" names no driver: give " + kDriverForms);
  if (colon == std::string_view::npos) return {*kind, std::nullopt};
  // Refuses a file for any other driver, as in "library:x", and also "sim:" with nothing after the
  // colon.
  if (*kind != DriverChoice::Kind::Sim || colon + 1 == text.size())
    Raise(err::InvalidCall,
          "\"" + std::string(text) + "\": only sim takes a configuration file (sim:CONFIG-FILE)");
  return {*kind, std::string(text.substr(colon + 1))};
}

// clock_ may refer to steady_, and boardClock_ is built on clock_, so the three members must stay
// declared in that order.
DriverChoice::DriverChoice(const MonotonicClock* clock)
    : clock_(clock ? *clock : steady_), boardClock_(clock_) {}

void DriverChoice::choose(Kind kind, std::optional<std::string> file) {
  if (current_) Raise(err::InvalidCall, "The driver is chosen before the first control is created");
  kind_ = kind;
  file_ = std::move(file);
  // The scripted driver is made at once, not in open(), so that script() can be used before the
  // first control exists. Choosing another kind discards it.
  script_ = kind == Kind::Script ? std::make_unique<ScriptDriver>() : nullptr;
}

void DriverChoice::reconfigure(std::optional<std::string> file) {
  if (kind_ != Kind::Sim) Raise(err::InvalidCall, "Only the simulated board is configured here");
  current_ = nullptr;
  opened_.reset();
  file_ = std::move(file);
}

ScriptDriver& DriverChoice::script() {
  if (!script_) Raise(err::InvalidCall, "This command needs the scripted driver (driver script)");
  return *script_;
}

Driver& DriverChoice::open() {
  // current_ is set only after opening succeeds: a failed open leaves the choice changeable, and
  // the next call tries again.
  if (current_) return *current_;
  switch (kind_) {
    case Kind::Script:
      current_ = script_.get();
      break;
    case Kind::Sim:
      opened_ = OpenSim(file_, boardClock_, realTime_);
      current_ = opened_.get();
      break;
    case Kind::Library:
    case Kind::Comedi:
      opened_ = OpenLibrary(kind_ == Kind::Comedi ? "comedi" : "");
      current_ = opened_.get();
      realTime_ = true;
      break;
  }
  // A test's clock moves only when the test moves it.
  if (&clock_ != &steady_) realTime_ = false;
  return *current_;
}

}  // namespace kx::host
