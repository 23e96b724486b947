#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_site.h"
#include "core/analog_io.h"
#include "host/document.h"
#include "host/driver_choice.h"

namespace kx::cli {

// The options that every command working on a control takes.
struct ControlOptions {
  std::string driver = "library";   // library | sim[:CONFIG-FILE] | script
  std::optional<std::string> doc;   // the document the settings come from
  std::vector<std::string> sets;    // NAME=VALUE, applied in this order
  std::optional<std::string> save;  // where the resulting document goes
};

// The one control of a command, with its driver and site. The control is created when
// the driver is chosen; a document, if any, restores it.
class CliControl {
 public:
  // Raises UsageError for a --driver that names no driver, and the automation error of a
  // driver that cannot be opened.
  CliControl(const std::string& driver, std::ostream& err);
  ~CliControl();
  CliControl(const CliControl&) = delete;
  CliControl& operator=(const CliControl&) = delete;

  AnalogIO& control() { return *control_; }
  CliSite& site() { return site_; }

  // Restores the settings of FILE (its AnalogIO control), or, without a file, the
  // defaults that a new document shows. Raises the document's error.
  void restore(const std::optional<std::string>& file);
  // Writes PROPERTY through its setter, given as text, as a late-bound host does. Raises
  // SettingRefused (a UsageError) for a value that the setter does not take as given,
  // which leaves the property as it was, and UsageError for an assignment without '='
  // or a name that is no settable property.
  void set(const std::string& assignment);
  // Adds the control's settings to FILE (everything else it holds is kept) and saves it.
  // The caller holds LockDocument(FILE) from before the read of whatever it changed.
  void save(const std::string& file);

  // The text of the status line.
  std::string status();

 private:
  host::DriverChoice drivers_;
  CliSite site_;
  std::shared_ptr<AnalogIO> control_;
  std::string name_ = "AnalogIO1";  // the control's name in its document
};

// The settable properties, for messages: "ActiveDevice, IOFunction, ...".
std::string SettableProperties();

}  // namespace kx::cli
