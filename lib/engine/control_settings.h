#pragma once

#include <cstdint>
#include <string>

namespace kx {

// The control's settings, one field per property, every one starting at zero or empty.
// The control holds one; a run takes a copy of it when it starts.
struct ControlSettings {
  int16_t activeDevice = 0;
  int32_t ioFunction = 0;
  int32_t ioType = 0;
  std::string channelString;
  int16_t aiMode = 0;
  int16_t showErrors = 0;
  int16_t waitForTrigger = 0;
  double rate = 0.0;
  int32_t numSamples = 0;
  int32_t numIterations = 0;
  int16_t triggerType = 0;
  int32_t triggerSource = 0;
  int32_t triggerEdge = 0;
  double triggerLevel = 0.0;
};

}  // namespace kx
