#include <optional>
#include <string>

#include "automation/convert.h"
#include "automation/run_step.h"
#include "core/analog_io.h"

namespace kx {

namespace {

// Voltages are saved with a point whatever the user's locale, since the comma separates
// them. For a user whose decimal separator is another, a saved number comes back in
// that user's form, which the face and the engine read; for a point, and for a text
// that is no number, the text is kept exactly as written.
std::string RestoredVoltage(std::string saved, const Locale& locale) {
  if (locale.decimal == Locale::C().decimal) return saved;
  const std::optional<double> volts = ParseNumber(saved, Locale::C());
  return volts ? NumberToText(*volts, locale) : saved;
}

}  // namespace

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

// The voltages of a single-point send, saved as "v1,v2,...," with one value per record.
// They are restored as texts only when the counts agree; a value without its comma, and
// every value after it, is not restored.
void AnalogIO::restoreVoltages(const PropertyBag& bag) {
  if (ioType_ != 0 || ioFunction_ != 1) return;
  const int32_t count =
      TryI4(ReadProperty(bag, "VoltageCount", Variant(int16_t{0})), locale()).value_or(0);
  auto channels = Channels();
  if (count < 1 || channels->Count() != count) return;
  std::string text =
      TryText(ReadProperty(bag, "VoltageString", Variant("")), locale()).value_or("");
  if (text.empty()) return;
  for (int32_t i = 1; i <= count; ++i) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return;
    if (auto record = ObjectAs<KestrixDAQChannel>(channels->At(i))) {
      record->Data = Variant(RestoredVoltage(text.substr(0, comma), locale()));
    }
    text.erase(0, comma + 1);
  }
  if (auto first = ObjectAs<KestrixDAQChannel>(channels->At(1))) {
    face_[FaceId::txtVoltage].setText(FaceNumberText(first->Data, locale()));
  }
}

}  // namespace kx
