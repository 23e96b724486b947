/*
 * Reduces a device record to what the face shows of it.
 */
#include "devices/device_presentation.h"

namespace kx {

namespace {
bool IsTrue(VBool b) { return b.value != kFalse; }
}  // namespace

DevicePresentation PresentationOf(const KestrixDAQDevice& r) {
  DevicePresentation p;
  p.devType = r.DevType;
  // Referenced single-ended input alone offers no choice, so inputMode then stays empty.
  if (IsTrue(r.SupportsDIFFAI) || IsTrue(r.SupportsNRSEAI)) p.inputMode = r.AIMode;
  p.digitalTrigger = IsTrue(r.HasDigTrig);
  p.analogTrigger = IsTrue(r.HasAnalogTrig);
  p.output = IsTrue(r.SupportsAO);
  p.gains = r.AllowedAIGains != 0;
  return p;
}

}  // namespace kx
