#include <optional>
#include <string>
#include <string_view>

#include "automation/convert.h"
#include "automation/run_step.h"
#include "core/analog_io.h"

namespace kx {

void AnalogIO::ReadProperties(const PropertyBag& bag) {
  using Setter = void (AnalogIO::*)(const Variant&);
  // Each step of a restore stands on its own: one that fails is skipped.
  auto restore = [&](Setter setter, std::string_view name, Variant fallback) {
    RunStep([&] { (this->*setter)(ReadProperty(bag, name, fallback)); });
  };
  // The board first, so that the later setters see it; the type before the function,
  // so that the face ends in the state the pair describes.
  restore(&AnalogIO::SetActiveDevice, "ActiveDevice", Variant(int16_t{1}));
  restore(&AnalogIO::SetIOType, "IOType", Variant(int32_t{0}));
  restore(&AnalogIO::SetIOFunction, "IOFunction", Variant(int32_t{0}));
  restore(&AnalogIO::SetChannelString, "ChannelString", Variant("0"));
  RunStep([&] { restoreVoltages(bag); });
  restore(&AnalogIO::SetAIMode, "AIMode", Variant(int16_t{1}));
  restore(&AnalogIO::SetShowErrors, "ShowErrors", Variant(int16_t{0}));
  restore(&AnalogIO::SetWaitForTrigger, "WaitForTrigger", Variant(int16_t{0}));
  restore(&AnalogIO::SetRate, "Rate", Variant(int16_t{10000}));
  restore(&AnalogIO::SetNumSamples, "NumSamples", Variant(int16_t{100}));
  restore(&AnalogIO::SetNumIterations, "NumIterations", Variant(int16_t{1}));
  restore(&AnalogIO::SetTriggerType, "TriggerType", Variant(int16_t{0}));
  restore(&AnalogIO::SetTriggerSource, "TriggerSource", Variant(int16_t{0}));
  restore(&AnalogIO::SetTriggerEdge, "TriggerEdge", Variant(int16_t{0}));
  restore(&AnalogIO::SetTriggerLevel, "TriggerLevel", Variant(0.1));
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
// every value after it, is not restored.
void AnalogIO::restoreVoltages(const PropertyBag& bag) {
  if (ioType_ != 0 || ioFunction_ != 1) return;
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
    if (comma == std::string::npos) return;
    if (auto record = ObjectAs<KestrixDAQChannel>(channels->At(i))) {
      record->Data =
          Variant(RestoredVoltage(std::string_view(text).substr(start, comma - start), locale()));
    }
    start = comma + 1;
  }
  if (auto first = ObjectAs<KestrixDAQChannel>(channels->At(1))) {
    face_[FaceId::txtVoltage].setText(FaceNumberText(first->Data, locale()));
  }
}

}  // namespace kx
