#include "automation/convert.h"
#include "core/analog_io.h"

namespace kx {

// A value that does not convert keeps the setting and the box as they were. A setter
// never stores a rate or count a board cannot use; the face's boxes store what the
// user typed, which a run then meets.
void AnalogIO::SetRate(const Variant& v) {
  if (auto converted = TryR8(v, locale())) {
    settings_.rate = *converted;
    face_.showText(BoxOf(PropertyId::Rate), ToText(Variant(settings_.rate), locale()));
  }
  // The box keeps what was written.
  settings_.rate = Clamped(PropertyId::Rate, settings_.rate);
  notify(PropertyId::Rate);
}

void AnalogIO::SetNumSamples(const Variant& v) {
  if (auto converted = TryI4(v, locale())) {
    settings_.numSamples = *converted;
    if (settings_.ioFunction == 0) {
      face_.showText(BoxOf(PropertyId::NumSamples),
                     ToText(Variant(settings_.numSamples), locale()));
    }
  }
  settings_.numSamples = Clamped(PropertyId::NumSamples, settings_.numSamples);
  notify(PropertyId::NumSamples);
}

void AnalogIO::SetNumIterations(const Variant& v) {
  if (auto converted = TryI4(v, locale())) {
    settings_.numIterations = *converted;
    if (settings_.ioFunction == 1) {
      face_.showText(BoxOf(PropertyId::NumIterations),
                     ToText(Variant(settings_.numIterations), locale()));
    }
  }
  settings_.numIterations = Clamped(PropertyId::NumIterations, settings_.numIterations);
  notify(PropertyId::NumIterations);
}

void AnalogIO::SetTriggerLevel(const Variant& v) {
  settings_.triggerLevel = TryR8(v, locale()).value_or(0.0);
  face_.showText(BoxOf(PropertyId::TriggerLevel),
                 ToText(Variant(settings_.triggerLevel), locale()));
  notify(PropertyId::TriggerLevel);
}

}  // namespace kx
