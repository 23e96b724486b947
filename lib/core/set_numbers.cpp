#include <cmath>

#include "automation/convert.h"
#include "core/analog_io.h"

namespace kx {

void AnalogIO::SetRate(const Variant& v) {
  if (auto converted = TryR8(v, locale())) {
    settings_.rate = *converted;
    face_[FaceId::txtRate].setText(ToText(Variant(settings_.rate), locale()));
  }
  // The box keeps what was written; the setting never holds a rate a board cannot use.
  if (!(settings_.rate > 0.0)) settings_.rate = 1.0;
  notify("Rate");
}

void AnalogIO::SetNumSamples(const Variant& v) {
  if (auto converted = TryI4(v, locale())) {
    settings_.numSamples = *converted;
    if (settings_.ioFunction == 0)
      face_[FaceId::txtNumSamples].setText(ToText(Variant(settings_.numSamples), locale()));
  }
  if (settings_.numSamples < 1) settings_.numSamples = 1;
  notify("NumSamples");
}

void AnalogIO::SetNumIterations(const Variant& v) {
  if (auto converted = TryI4(v, locale())) {
    settings_.numIterations = *converted;
    if (settings_.ioFunction == 1) {
      face_[FaceId::txtNumSamples].setText(ToText(Variant(settings_.numIterations), locale()));
    }
  }
  if (settings_.numIterations < 1) settings_.numIterations = 1;
  notify("NumIterations");
}

void AnalogIO::SetTriggerLevel(const Variant& v) {
  settings_.triggerLevel = TryR8(v, locale()).value_or(0.0);
  face_[FaceId::txtTrigLevel].setText(ToText(Variant(settings_.triggerLevel), locale()));
  notify("TriggerLevel");
}

}  // namespace kx
