#include <string>

#include "automation/convert.h"
#include "automation/run_step.h"
#include "ui/face_binding.h"

namespace kx {

// What the setters show. Each setter converts, clamps and stores its setting, then
// hands it here in one call; the order of the steps within each is the face's own, since
// a value set from code raises the element's event and hosts see the changes in turn.

void FaceBinding::showText(FaceId box, const std::string& text) { face_[box].setText(text); }

void FaceBinding::showCheck(FaceId box, int32_t value) { face_[box].setValue(value); }

void FaceBinding::showChoice(FaceId option) { face_[option].setValue(1); }

void FaceBinding::showFunctionCaption(int32_t ioFunction) {
  face_[FaceId::cmdAqSend].setCaption(ioFunction == 1 ? "Send" : "Acquire");
}

// Acquiring offers the gain, the voltage box for a single point and the trigger choice;
// sending offers neither gain nor trigger. The sample count box counts samples or
// repetitions with the function.
void FaceBinding::showFunction(const ControlSettings& s, FaceId option, bool triggers) {
  const Locale& locale = owner_.locale();
  showFunctionCaption(s.ioFunction);
  face_[option].setValue(1);
  if (s.ioFunction == 0) {
    face_[FaceId::lblAIGain].setVisible(true);
    face_[FaceId::txtAIGain].setEnabled(true);
    face_[FaceId::txtVoltage].setEnabled(true);
    showTriggerChoice(triggers);
    if (s.ioType == 1) {
      face_[FaceId::lblNumSamples].setVisible(true);
      face_[FaceId::txtVoltage].setEnabled(false);
      face_[FaceId::txtNumSamples].setText(ToText(Variant(s.numSamples), locale));
      face_[FaceId::lblNumSamples].setCaption("Num. Samples");
    }
  } else {
    face_[FaceId::txtAIGain].setEnabled(false);
    showTriggerChoice(false);
    if (s.ioType == 1) {
      face_[FaceId::txtVoltage].setEnabled(false);
      face_[FaceId::txtNumSamples].setText(ToText(Variant(s.numIterations), locale));
      face_[FaceId::lblNumSamples].setCaption("Iterations");
    }
  }
}

void FaceBinding::showOperationType(const ControlSettings& s, FaceId option, bool offerTrigger) {
  constexpr FaceId kWaveformElements[] = {FaceId::lblRate, FaceId::txtRate, FaceId::lblNumSamples,
                                          FaceId::txtNumSamples};
  const bool waveform = s.ioType == 1;
  face_[option].setValue(1);
  face_[FaceId::txtVoltage].setEnabled(!waveform);
  for (FaceId id : kWaveformElements) face_[id].setVisible(waveform);
  showTriggerChoice(waveform && offerTrigger);
}

// The source, edge and level mean something for an analog trigger only.
void FaceBinding::showTriggerType(FaceId option, bool analog) {
  face_[option].setValue(1);
  for (FaceId id :
       {FaceId::optAIChannel, FaceId::optRising, FaceId::optFalling, FaceId::txtTrigLevel}) {
    face_[id].setEnabled(analog);
  }
}

void FaceBinding::showWaitForTrigger(FaceId box, int16_t value, bool frame, bool anyBoard) {
  face_[box].setValue(value);
  tk::Element& params = face_[FaceId::frmTriggerParams];
  params.setVisible(frame);
  if (!anyBoard) params.setVisible(false);
}

void FaceBinding::showInputMode(FaceId option) { face_[option].setValue(1); }

// A spin button whose range does not reach the position keeps its value.
void FaceBinding::showActiveDevice(FaceId box, const std::string& number,
                                   std::optional<int32_t> position) {
  if (position) RunStep([&] { face_[FaceId::spnDevice].setValue(*position); });
  face_[box].setText(number);
}

void FaceBinding::showDeviceType(const std::string& caption) {
  face_[FaceId::lblDevType].setCaption(caption);
}

void FaceBinding::showNoBoards() { showDeviceType("No Data Acquisition Devices Installed"); }

void FaceBinding::showBoardCount(int32_t count) { face_[FaceId::spnDevice].setMax(count); }

void FaceBinding::showAqSendButton() {
  tk::Element& aqSend = face_[FaceId::cmdAqSend];
  aqSend.setVisible(true);
  face_.form().bringToFront(aqSend);
}

}  // namespace kx
