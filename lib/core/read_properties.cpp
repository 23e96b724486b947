#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/convert.h"
#include "automation/run_step.h"
#include "core/analog_io.h"

namespace kx {

void AnalogIO::ReadProperties(const PropertyBag& bag) {
  std::vector<const PropertyRow*> order;
  for (const PropertyRow& row : PropertyTable()) order.push_back(&row);
  std::stable_sort(order.begin(), order.end(), [](const PropertyRow* a, const PropertyRow* b) {
    return a->restoreStep < b->restoreStep;
  });
  // Each step of a restore stands on its own: one that fails is skipped. The board comes
  // first, so that the later setters see it.
  bool voltagesRestored = false;
  for (const PropertyRow* row : order) {
    if (!voltagesRestored && row->restoreStep > kVoltagesRestoreStep) {
      RunStep([&] { restoreVoltages(bag); });
      voltagesRestored = true;
    }
    RunStep([&] { (this->*row->setter)(ReadProperty(bag, row->name, row->savedDefault)); });
  }
}

namespace {

// A saved voltage as the user's locale reads it. Voltages are saved with a point as the
// decimal separator whatever the locale (the comma separates them), so a text that reads
// as a number with a point but not the same in the user's locale is given in the user's
// form; any other text, and every text under a locale with a point, stays as saved.
std::string RestoredVoltage(std::string_view saved, const Locale& locale) {
  const std::optional<double> number = ParseNumber(saved, Locale::C());
  if (!number || ParseNumber(saved, locale) == number) return std::string(saved);
  return NumberToText(*number, locale);
}

}  // namespace

// The voltages of a single-point send, saved as "v1,v2,...," with one value per record.
// They are restored as texts only when the counts agree; a value without its comma, and
// every value after it, is not restored, but those before it are, and the voltage box
// shows the first record's as it does after a complete list.
void AnalogIO::restoreVoltages(const PropertyBag& bag) {
  if (settings_.ioType != 0 || settings_.ioFunction != 1) return;
  const int32_t count =
      TryI4(ReadProperty(bag, "VoltageCount", Variant(int16_t{0})), locale()).value_or(0);
  auto channels = Channels();
  if (count < 1 || channels->Count() != count) return;
  const std::string text =
      TryText(ReadProperty(bag, "VoltageString", Variant("")), locale()).value_or("");
  if (text.empty()) return;
  size_t start = 0;
  for (int32_t i = 1; i <= count; ++i) {
    const size_t comma = text.find(',', start);
    if (comma == std::string::npos) break;
    if (auto record = ObjectAs<KestrixDAQChannel>(channels->At(i))) {
      record->Data =
          Variant(RestoredVoltage(std::string_view(text).substr(start, comma - start), locale()));
    }
    start = comma + 1;
  }
  if (auto first = ObjectAs<KestrixDAQChannel>(channels->At(1))) {
    face_.showVoltage(FaceNumberText(first->Data, locale()));
  }
}

}  // namespace kx
