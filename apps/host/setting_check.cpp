#include "host/setting_check.h"

#include <optional>

#include "automation/convert.h"
#include "devices/records.h"
#include "host/late_bound.h"
#include "host/printed_forms.h"
#include "host/property_took.h"

namespace kx::host {

namespace {

// A value as the user gave it: a text bare, anything else in its printed form.
std::string GivenText(const Variant& v) {
  if (const std::string* s = v.get<std::string>()) return *s;
  return PrintedForm(v);
}

std::string RefusalText(const std::string& property, const std::string& value,
                        const std::string& holds) {
  return property + " does not take " + value + "; it holds " + holds;
}

int32_t Number(AnalogIO& control, std::string_view property) {
  return TryI4(Get(control, property), Locale::C()).value_or(0);
}

}  // namespace

SettingRefused::SettingRefused(std::string property, std::string value, std::string holds)
    : UsageError(RefusalText(property, value, holds)),
      property_(std::move(property)),
      value_(std::move(value)),
      holds_(std::move(holds)) {}

void SetChecked(AnalogIO& control, std::string_view property, const Variant& value) {
  const Variant before = Get(control, property);
  Put(control, property, value);
  if (Took(Get(control, property), value)) return;
  Put(control, property, before);
  throw SettingRefused(std::string(property), GivenText(value),
                       PrintedForm(Get(control, property)));
}

void CheckOperation(AnalogIO& control) {
  const std::shared_ptr<Collection> devices = control.InstalledDevices();
  if (devices->Count() == 0)
    throw OperationRefused("no data acquisition board answered: there is nothing to run on");
  const int32_t device = Number(control, "ActiveDevice");
  const Variant* found = devices->FindKey(std::to_string(device));
  const std::shared_ptr<KestrixDAQDevice> record =
      found ? ObjectAs<KestrixDAQDevice>(*found) : nullptr;
  if (!record) {
    throw OperationRefused("device " + std::to_string(device) +
                           " did not answer the device query: set ActiveDevice to a board "
                           "that did (kestrix devices lists them)");
  }
  if (Number(control, "IOFunction") == 1 && record->NumAOChannels == 0) {
    throw OperationRefused("device " + std::to_string(device) + " (" + record->DevType +
                           ") has no analog outputs: it cannot send");
  }
}

}  // namespace kx::host
