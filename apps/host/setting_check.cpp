#include "host/setting_check.h"

#include <cmath>
#include <optional>

#include "automation/convert.h"
#include "devices/records.h"
#include "host/csv.h"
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
  return property + " did not take " + value + "; it holds " + holds;
}

int32_t Number(AnalogIO& control, std::string_view property) {
  return TryI4(Get(control, property), Locale::C()).value_or(0);
}

// The active board's record; raises OperationRefused when there is none.
std::shared_ptr<KestrixDAQDevice> ActiveBoard(AnalogIO& control) {
  const std::shared_ptr<Collection> devices = control.InstalledDevices();
  if (devices->Count() == 0)
    throw OperationRefused("no data acquisition board answered: there is nothing to run on");
  const int32_t device = Number(control, "ActiveDevice");
  const Variant* found = devices->FindKey(std::to_string(device));
  std::shared_ptr<KestrixDAQDevice> record = found ? ObjectAs<KestrixDAQDevice>(*found) : nullptr;
  if (!record) {
    throw OperationRefused("device " + std::to_string(device) +
                           " did not answer the device query: set ActiveDevice to a board "
                           "that did");
  }
  return record;
}

void RefuseWithoutOutputs(const KestrixDAQDevice& board) {
  if (board.NumAOChannels > 0 && board.SupportsAO.value != 0) return;
  throw OperationRefused("device " + std::to_string(board.Number) + " (" + board.DevType +
                         ") has no analog outputs: it cannot send");
}

void RefuseSample(size_t index, double volts) {
  if (std::abs(volts) <= kOutputVolts) return;
  throw OperationRefused("sample " + std::to_string(index + 1) + " of the waveform, " +
                         CsvNumber(volts) + " V, is outside the outputs' range of -10 V to +10 V");
}

// A waveform send's samples: the first channel's Data, an array of doubles or of variants,
// as the generation reads it (an element that is no number faults there).
void RefuseOutOfRange(AnalogIO& control) {
  const std::shared_ptr<Collection> channels = control.Channels();
  if (channels->Count() == 0) return;
  const std::shared_ptr<KestrixDAQChannel> first = ObjectAs<KestrixDAQChannel>(channels->At(1));
  if (!first) return;
  if (const DoubleArray* samples = first->Data.get<DoubleArray>()) {
    for (size_t i = 0; i < samples->items.size(); ++i) RefuseSample(i, samples->items[i]);
  } else if (const VariantArray* items = first->Data.get<VariantArray>()) {
    for (size_t i = 0; i < items->items.size(); ++i) {
      if (const std::optional<double> v = TryR8(items->items[i], Locale::C())) RefuseSample(i, *v);
    }
  }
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
  const std::shared_ptr<KestrixDAQDevice> board = ActiveBoard(control);
  if (Number(control, "IOFunction") != 1) return;
  RefuseWithoutOutputs(*board);
  if (Number(control, "IOType") == 1) RefuseOutOfRange(control);
}

void CheckCanSend(AnalogIO& control) { RefuseWithoutOutputs(*ActiveBoard(control)); }

void CheckRestoredDevice(AnalogIO& control, const PropertyBag& bag) {
  const std::optional<Variant> named = bag.find("ActiveDevice");
  if (!named || Took(Get(control, "ActiveDevice"), *named)) return;
  const std::optional<int32_t> device = TryI4(*named, Locale::C());
  throw OperationRefused("the document's device " +
                         (device ? std::to_string(*device) : PrintedForm(*named)) +
                         " did not answer the device query: set ActiveDevice to a board that "
                         "did");
}

}  // namespace kx::host
