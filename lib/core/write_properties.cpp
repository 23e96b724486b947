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
  WriteProperty(bag, "ActiveDevice", Variant(activeDevice_), Variant(int16_t{1}));
  WriteProperty(bag, "IOFunction", Variant(ioFunction_), Variant(int32_t{0}));
  WriteProperty(bag, "IOTYpe", Variant(ioType_), Variant(int32_t{0}));
  WriteProperty(bag, "ChannelString", Variant(channelString_), Variant("0"));
  if (ioType_ == 0 && ioFunction_ == 1) {
    auto channels = Channels();
    const int32_t count = channels->Count();
    WriteProperty(bag, "VoltageCount", Variant(count), Variant("0"));
    if (count >= 1) {
      std::string text;
      for (int32_t i = 1; i <= count; ++i) {
        auto record = ObjectAs<KestrixDAQChannel>(channels->At(i));
        text += (record ? VoltageText(record->Data, locale()) : std::string()) + ",";
      }
      WriteProperty(bag, "VoltageString", Variant(text), Variant(""));
    }
  }
  WriteProperty(bag, "AIMode", Variant(aiMode_), Variant(int16_t{1}));
  WriteProperty(bag, "ShowErrors", Variant(showErrors_), Variant(int16_t{0}));
  WriteProperty(bag, "WaitForTrigger", Variant(waitForTrigger_), Variant(int16_t{0}));
  WriteProperty(bag, "Rate", Variant(rate_), Variant(int16_t{10000}));
  WriteProperty(bag, "NumSamples", Variant(numSamples_), Variant(int16_t{100}));
  WriteProperty(bag, "NumIterations", Variant(numIterations_), Variant(int16_t{1}));
  WriteProperty(bag, "TriggerType", Variant(triggerType_), Variant(int16_t{0}));
  WriteProperty(bag, "TriggerSource", Variant(triggerSource_), Variant(int16_t{0}));
  WriteProperty(bag, "TriggerEdge", Variant(triggerEdge_), Variant(int16_t{0}));
  WriteProperty(bag, "TriggerLevel", Variant(triggerLevel_), Variant(0.1));
}

}  // namespace kx
