#include "host/trigger_reach.h"

#include <cmath>

#include "automation/convert.h"
#include "devices/records.h"
#include "host/csv.h"
#include "host/late_bound.h"

namespace kx::host {

namespace {

double Number(AnalogIO& control, std::string_view property) {
  return TryR8(Get(control, property), Locale::C()).value_or(0);
}

struct Source {
  std::string name;
  double range = 10.0;  // volts each side of 0
};

// The source of the trigger and the range it reaches; nothing when the first channel or
// the active board cannot be read (the run then faults on its own).
std::optional<Source> SourceOf(AnalogIO& control) {
  if (Number(control, "TriggerSource") == 0) return Source{"PFI0", 10.0};
  const std::shared_ptr<Collection> channels = control.Channels();
  const Variant* board = control.InstalledDevices()->FindKey(
      std::to_string(static_cast<int>(Number(control, "ActiveDevice"))));
  const std::shared_ptr<KestrixDAQDevice> record =
      board ? ObjectAs<KestrixDAQDevice>(*board) : nullptr;
  if (channels->Count() == 0 || !record) return std::nullopt;
  const std::shared_ptr<KestrixDAQChannel> first = ObjectAs<KestrixDAQChannel>(channels->At(1));
  if (!first) return std::nullopt;
  const std::optional<double> gain = TryR8(first->AIGain, Locale::C());
  const std::optional<double> number = TryR8(first->Number, Locale::C());
  if (!gain || *gain <= 0 || !number) return std::nullopt;
  const double span = record->InputResolution == 16 ? 10.0 : 5.0;
  return Source{"channel " + CsvNumber(*number) + " at gain " + CsvNumber(*gain), span / *gain};
}

}  // namespace

std::optional<std::string> UnreachableTrigger(AnalogIO& control) {
  if (Number(control, "IOFunction") != 0 || Number(control, "IOType") != 1 ||
      Number(control, "WaitForTrigger") != 1 || Number(control, "TriggerType") != 1)
    return std::nullopt;
  const std::optional<Source> source = SourceOf(control);
  if (!source) return std::nullopt;
  const double level = Number(control, "TriggerLevel");
  if (std::abs(level) <= source->range) return std::nullopt;
  return "the trigger level " + CsvNumber(level) + " V is beyond the range of " + source->name +
         " (-" + CsvNumber(source->range) + " V to +" + CsvNumber(source->range) +
         " V): the board fires at the end of its range instead";
}

}  // namespace kx::host
