/*
 * Setters for numeric settings: each converts the host's value in the control's locale, stores it,
 * writes its box and notifies. The first three write the box before Clamped runs, and after a
 * failed conversion they keep the old setting but still notify.
 */
#include <cmath>

#include "automation/convert.h"
#include "core/analog_io.h"

namespace kx {

void AnalogIO::SetRate(const Variant& v) {
  if (auto converted = TryR8(v, locale())) {
    settings_.rate = *converted;
    face_[BoxOf("Rate")].setText(ToText(Variant(settings_.rate), locale()));
  }
  // The box keeps what was written; the setting never holds a rate a board cannot use.
  settings_.rate = Clamped("Rate", settings_.rate);
  notify("Rate");
}

void AnalogIO::SetNumSamples(const Variant& v) {
  if (auto converted = TryI4(v, locale())) {
    settings_.numSamples = *converted;
    // Outside function 0 the box is left alone, though the setting still changes.
    if (settings_.ioFunction == 0)
      face_[BoxOf("NumSamples")].setText(ToText(Variant(settings_.numSamples), locale()));
  }
  settings_.numSamples = Clamped("NumSamples", settings_.numSamples);
  notify("NumSamples");
}

void AnalogIO::SetNumIterations(const Variant& v) {
  if (auto converted = TryI4(v, locale())) {
    settings_.numIterations = *converted;
    if (settings_.ioFunction == 1) {
      face_[BoxOf("NumIterations")].setText(ToText(Variant(settings_.numIterations), locale()));
    }
  }
  settings_.numIterations = Clamped("NumIterations", settings_.numIterations);
  notify("NumIterations");
}

void AnalogIO::SetTriggerLevel(const Variant& v) {
  // Unlike the setters above, a value that does not convert stores 0 instead of keeping the old
  // level.
  settings_.triggerLevel = TryR8(v, locale()).value_or(0.0);
  face_[BoxOf("TriggerLevel")].setText(ToText(Variant(settings_.triggerLevel), locale()));
  notify("TriggerLevel");
}

}  // namespace kx
