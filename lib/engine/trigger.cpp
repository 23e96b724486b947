#include "engine/trigger.h"

#include <string>

#include "automation/error.h"
#include "engine/trigger_level.h"

namespace kx {

namespace {

// Driver constants, as this system uses them.
constexpr int32_t kStartTrigger = 20900;  // Select_Signal: the acquisition's start trigger
constexpr int32_t kPFI0 = 28100;          // the PFI0 line
constexpr int32_t kFirstChannel = 34400;  // the first channel of the acquisition
constexpr int32_t kFallingEdge = 18100;
constexpr int32_t kRisingEdge = 24100;
constexpr int32_t kDefaultSource = 11400;  // the driver's default routing
constexpr int32_t kDefaultSpec = 15900;
constexpr int32_t kArm = 27050;
constexpr int32_t kDisarm = 27010;
constexpr int32_t kAboveHigh = 11020;  // rising: the signal goes above the high value
constexpr int32_t kBelowLow = 12130;   // falling: the signal goes below the low value

constexpr int16_t kWideResolution = 16;

int16_t ResolutionOf(const RunSettings& s) {
  if (!s.inputResolution) {
    Raise(err::InvalidCall, "Invalid procedure call or argument: device " +
                                std::to_string(s.activeDevice) +
                                " has no record in InstalledDevices to arm its trigger");
  }
  return *s.inputResolution;
}

}  // namespace

void Trigger::arm(int16_t firstNumber, int16_t firstGain) {
  face_.showCancel();
  const RunSettings& s = run_.settings();
  const int16_t resolution = ResolutionOf(s);
  if (s.triggerType == 0) {
    armDigital();
  } else if (s.triggerType == 1) {
    armAnalog(resolution, firstNumber, firstGain);
  }
}

// The digital trigger always fires on the falling edge of PFI0.
void Trigger::armDigital() {
  const int16_t d = run_.device();
  begun_ = true;
  run_.report(run_.driver().Select_Signal(d, kStartTrigger, kPFI0, kFallingEdge), "Select_Signal");
  run_.report(run_.driver().DAQ_Config(d, 1, 0), "DAQ_Config");
  face_.disableSettings();
  run_.ctx.setStatus("Waiting for digital trigger at PFI0");
}

// The start trigger is routed from PFI0 whichever source the analog trigger compares.
void Trigger::armAnalog(int16_t resolution, int16_t firstNumber, int16_t firstGain) {
  const RunSettings& s = run_.settings();
  if (s.triggerEdge != 0 && s.triggerEdge != 1) return;
  const bool onPFI0 = s.triggerSource == 0;
  const char* sourceText = onPFI0 ? "PFI0" : "AIChan";
  const int32_t level = ScaleTriggerLevel(sourceText, s.triggerLevel, resolution, firstGain);
  const bool rising = s.triggerEdge == 0;
  low_ = rising ? 0 : level;
  high_ = rising ? level : (resolution == kWideResolution ? 4095 : 255);
  const int16_t d = run_.device();
  begun_ = true;
  run_.report(
      run_.driver().Configure_HW_Analog_Trigger(
          d, kArm, low_, high_, rising ? kAboveHigh : kBelowLow, onPFI0 ? kPFI0 : kFirstChannel),
      "Configure_HW_Analog_Trigger");
  run_.report(
      run_.driver().Select_Signal(d, kStartTrigger, kPFI0, rising ? kRisingEdge : kFallingEdge),
      "Select_Signal");
  face_.disableSettings();
  run_.ctx.setStatus(onPFI0
                         ? std::string("Waiting for Analog trigger at PFI0")
                         : "Waiting for Analog trigger at Channel " + std::to_string(firstNumber));
}

// Both analog sources are disarmed, whichever was armed, with the rising mode whichever
// edge was used.
void Trigger::disarm() {
  begun_ = false;
  Driver& driver = run_.driver();
  const int16_t d = run_.device();
  if (run_.settings().triggerType == 0) {
    driver.DAQ_Config(d, 0, 0);
  } else {
    driver.Configure_HW_Analog_Trigger(d, kDisarm, low_, high_, kAboveHigh, kFirstChannel);
    driver.Configure_HW_Analog_Trigger(d, kDisarm, low_, high_, kAboveHigh, kPFI0);
  }
  driver.Select_Signal(d, kStartTrigger, kDefaultSource, kDefaultSpec);
}

// Runs while a fault travels to the host; a second fault here could only hide the first,
// so it is not raised.
Trigger::~Trigger() {
  if (!begun_) return;
  try {
    disarm();
  } catch (...) {
  }
}

}  // namespace kx
