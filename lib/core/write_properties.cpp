#include <optional>
#include <string>

#include "automation/convert.h"
#include "core/analog_io.h"

namespace kx {

namespace {

// The text a channel's Data is saved as. Numbers are written with a point whatever the
// user's locale, since the comma separates the values; so is a text that the user's
// locale reads as a number other than the point form would be read (the "1,5" that a
// restore gives under a comma locale). Any other text is saved as it stands; a Data
// without a text form (an array, an object, null) as the empty text so that the values
// after it keep their places.
std::string VoltageText(const Variant& data, const Locale& locale) {
  if (data.isNumeric()) return NumberToText(ToR8(data, Locale::C()), Locale::C());
  std::string text = TryText(data, Locale::C()).value_or("");
  const std::optional<double> number = ParseNumber(text, locale);
  if (!number || ParseNumber(text, Locale::C()) == number) return text;
  return NumberToText(*number, Locale::C());
}

}  // namespace

void AnalogIO::WriteProperties(PropertyBag& bag) {
  bool voltagesWritten = false;
  for (const PropertyRow& row : PropertyTable()) {
    if (!voltagesWritten && row.restoreStep > kVoltagesRestoreStep) {
      writeVoltages(bag);
      voltagesWritten = true;
    }
    WriteProperty(bag, row.savedName, row.value(settings_), row.savedDefault);
  }
}

// The voltages of a single-point send, as "v1,v2,...," with one value per record.
void AnalogIO::writeVoltages(PropertyBag& bag) {
  if (settings_.ioType != 0 || settings_.ioFunction != 1) return;
  auto channels = Channels();
  const int32_t count = channels->Count();
  WriteProperty(bag, "VoltageCount", Variant(count), Variant("0"));
  if (count < 1) return;
  std::string text;
  for (int32_t i = 1; i <= count; ++i) {
    auto record = ObjectAs<KestrixDAQChannel>(channels->At(i));
    text += (record ? VoltageText(record->Data, locale()) : std::string()) + ",";
  }
  WriteProperty(bag, "VoltageString", Variant(text), Variant(""));
}

}  // namespace kx
