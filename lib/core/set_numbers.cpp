#include <cmath>

#include "automation/convert.h"
#include "core/analog_io.h"

namespace kx {

void AnalogIO::SetRate(const Variant& v) {
  if (auto converted = TryR8(v, locale())) {
    rate_ = *converted;
    face_[FaceId::txtRate].setText(ToText(Variant(rate_), locale()));
  }
  // The box keeps what was written; the setting never holds a rate a board cannot use.
  if (!(rate_ > 0.0)) rate_ = 1.0;
  notify("Rate");
}

void AnalogIO::SetNumSamples(const Variant& v) {
  if (auto converted = TryI4(v, locale())) {
    numSamples_ = *converted;
    if (ioFunction_ == 0)
      face_[FaceId::txtNumSamples].setText(ToText(Variant(numSamples_), locale()));
  }
  if (numSamples_ < 1) numSamples_ = 1;
  notify("NumSamples");
}

void AnalogIO::SetNumIterations(const Variant& v) {
  if (auto converted = TryI4(v, locale())) {
    numIterations_ = *converted;
    if (ioFunction_ == 1) {
      face_[FaceId::txtNumSamples].setText(ToText(Variant(numIterations_), locale()));
    }
  }
  if (numIterations_ < 1) numIterations_ = 1;
  notify("NumIterations");
}

void AnalogIO::SetTriggerLevel(const Variant& v) {
  triggerLevel_ = TryR8(v, locale()).value_or(0.0);
  face_[FaceId::txtTrigLevel].setText(ToText(Variant(triggerLevel_), locale()));
  notify("TriggerLevel");
}

}  // namespace kx
