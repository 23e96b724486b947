#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/site.h"
#include "driver_interface/driver.h"
#include "library/library_driver.h"
#include "script/script_driver.h"
#include "sim/sim_driver.h"
#include "sim/site_clock.h"

namespace kx::host {

// The board driver behind every control of the shell: chosen by `driver` before the
// first control is created, opened when the first control needs it, kept from then on.
// With it lives the shell's clock, which every control's site reports and which paces
// the simulated board, so that the board and the controls agree on time; the clock is
// declared first, so that the driver goes before it.
class DriverChoice {
 public:
  enum class Kind { Library, Sim, Script, Comedi };

  // The system's steady clock, or `clock` (a test's), which must outlive the choice.
  explicit DriverChoice(const MonotonicClock* clock = nullptr);
  DriverChoice(const DriverChoice&) = delete;
  DriverChoice& operator=(const DriverChoice&) = delete;

  const MonotonicClock& clock() const { return clock_; }

  // Raises "Invalid procedure call" (5) once a control has opened the driver. `file` is
  // the simulated board's configuration file (none: its built-in boards).
  void choose(Kind kind, std::optional<std::string> file);
  // The simulated board reads `file` (none: its built-in boards) from the next open()
  // on, so that a host applies a changed configuration without a restart. The host drops
  // every reference to the driver that open() gave before. Raises 5 unless the simulated
  // board is chosen.
  void reconfigure(std::optional<std::string> file);
  // The scripted driver; raises 5 when another driver is chosen.
  ScriptDriver& script();
  // The chosen driver, opened on the first call. Raises "can't create object" (429)
  // when the chosen driver cannot be opened: the driver library is missing or lacks a
  // function, or its configuration or that of the simulated board is refused.
  Driver& open();
  // Whether the opened driver's board runs on the system's clock, so that a wait for it
  // may sleep: the driver library, or the simulated board in real time on the steady
  // clock. The scripted driver and a board in virtual time move only when asked.
  bool realTime() const { return realTime_; }

 private:
  SteadyClock steady_;
  const MonotonicClock& clock_;
  sim::SiteClock boardClock_;
  Kind kind_ = Kind::Library;        // what a host uses when nothing else is said
  std::optional<std::string> file_;  // the simulated board's configuration
  std::unique_ptr<ScriptDriver> script_;
  std::unique_ptr<Driver> opened_;  // the simulated board or the driver library
  Driver* current_ = nullptr;
  bool realTime_ = false;
};

// A driver choice as every host writes it: "library", "sim", "sim:CONFIG-FILE", "script"
// or "comedi" (the driver library on the real boards of this machine, whatever its
// configuration names).
struct DriverForm {
  DriverChoice::Kind kind;
  std::optional<std::string> file;  // the simulated board's configuration
};

// The forms a driver choice takes, as the hosts' help and messages name them.
inline constexpr const char* kDriverForms = "library, sim, sim:CONFIG-FILE, script or comedi";

// Reads a driver choice; raises "Invalid procedure call" (5) naming the text and the
// forms it may take.
DriverForm ParseDriverForm(std::string_view text);

}  // namespace kx::host
