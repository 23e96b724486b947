// The typed setters: each passes its value to the property's own setter, by name.
#include <string>

#include "kestrix/control.h"

namespace kestrix {

void Control::setActiveDevice(int16_t device) { set("ActiveDevice", device); }
void Control::setIOFunction(IOFunction function) {
  set("IOFunction", static_cast<int32_t>(function));
}
void Control::setIOType(IOType type) { set("IOType", static_cast<int32_t>(type)); }
void Control::setChannelString(std::string_view channels) {
  set("ChannelString", std::string(channels));
}
// The flags are 0 or 1, as the control stores them, not automation booleans (-1).
void Control::setShowErrors(bool show) { set("ShowErrors", int16_t{show}); }
void Control::setWaitForTrigger(bool wait) { set("WaitForTrigger", int16_t{wait}); }
void Control::setRate(double samplesPerSecond) { set("Rate", samplesPerSecond); }
void Control::setNumSamples(int32_t samples) { set("NumSamples", samples); }
void Control::setNumIterations(int32_t iterations) { set("NumIterations", iterations); }
void Control::setTriggerType(TriggerType type) { set("TriggerType", static_cast<int16_t>(type)); }
void Control::setTriggerSource(TriggerSource source) {
  set("TriggerSource", static_cast<int32_t>(source));
}
void Control::setTriggerEdge(TriggerEdge edge) { set("TriggerEdge", static_cast<int32_t>(edge)); }
void Control::setTriggerLevel(double volts) { set("TriggerLevel", volts); }

}  // namespace kestrix
