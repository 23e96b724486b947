#pragma once

#include <string>
#include <string_view>

#include "automation/property_bag.h"
#include "automation/variant.h"
#include "core/analog_io.h"
#include "host/exit_status.h"

namespace kx::host {

// A setting that the control did not take as given. A setter never fails: it keeps a
// fallback of its own instead, which a host must not run with as if it were the user's
// value. The property holds what it held before the setting was tried.
class SettingRefused : public UsageError {
 public:
  SettingRefused(std::string property, std::string value, std::string holds);
  const std::string& property() const { return property_; }
  const std::string& value() const { return value_; }  // as the host gave it
  const std::string& holds() const { return holds_; }  // what the property holds, printed

 private:
  std::string property_;
  std::string value_;
  std::string holds_;
};

// Writes `value` to `property` through its setter, as a late-bound host does, and checks
// that the control took it as given (property_took.h). When it did not, the previous
// value is set back through the same setter and SettingRefused is raised. Raises the
// automation error of a name that is no property.
void SetChecked(AnalogIO& control, std::string_view property, const Variant& value);

// An operation that the active board cannot do, refused before any driver call.
class OperationRefused : public UsageError {
 public:
  using UsageError::UsageError;
};

// Raises OperationRefused when the operation that the settings choose cannot run on the
// active board: no board answered the device query, the active device is none that
// answered, a send on a board without analog outputs, or a waveform send with a sample
// outside the outputs' range (kOutputVolts), which the driver would clip to full scale.
void CheckOperation(AnalogIO& control);

// Raises OperationRefused unless the active board answered and can send (it has analog
// outputs): for a host that is about to choose a send, before it sets IOFunction, whose
// setter would quietly keep acquiring on such a board.
void CheckCanSend(AnalogIO& control);

// Raises OperationRefused when the document that `bag` holds names an active device that
// did not answer (a document made on another machine): the control's restore falls back
// to the first board that did, which is not the board the document was made for.
void CheckRestoredDevice(AnalogIO& control, const PropertyBag& bag);

// The analog outputs' range: -kOutputVolts to +kOutputVolts, on every board of the
// catalog.
inline constexpr double kOutputVolts = 10.0;

}  // namespace kx::host
