#include <string>

#include "automation/convert.h"
#include "automation/error.h"
#include "core/analog_io.h"

namespace kx {

// The face's event handlers. Some call the setters, which select option buttons and set
// check boxes and spin buttons again; the toolkit raises an event only for a real
// change, so each such cycle ends after one nested run.
void AnalogIO::wireFace() {
  Face& f = face_;
  f[FaceId::cmdAqSend].onClick = [this] { onAqSendClick(); };
  // A running waveform operation reads the flag after its next yield; nothing else
  // happens here.
  f[FaceId::cmdCancel].onClick = [this] { cancelRequested_ = kTrue; };
  f[FaceId::chkShowErrors].onClick = [this] {
    settings_.showErrors = static_cast<int16_t>(face_[FaceId::chkShowErrors].value());
  };
  f[FaceId::chkWaitForTrig].onClick = [this] {
    SetWaitForTrigger(Variant(static_cast<int16_t>(face_[FaceId::chkWaitForTrig].value())));
  };
  f[FaceId::optInput].onClick = [this] {
    face_[FaceId::cmdAqSend].setCaption("Acquire");
    settings_.ioFunction = 0;
    SetIOFunction(Variant(int32_t{0}));
  };
  f[FaceId::optOutput].onClick = [this] {
    face_[FaceId::cmdAqSend].setCaption("Send");
    settings_.ioFunction = 1;
    SetIOFunction(Variant(int32_t{1}));
  };
  f[FaceId::optPoint].onClick = [this] {
    settings_.ioType = 0;
    SetIOType(Variant(int32_t{0}));
  };
  f[FaceId::optWaveform].onClick = [this] {
    settings_.ioType = 1;
    SetIOType(Variant(int32_t{1}));
  };
  f[FaceId::optDTrig].onClick = [this] {
    settings_.triggerType = 0;
    SetTriggerType(Variant(int16_t{0}));
  };
  f[FaceId::optATrig].onClick = [this] {
    settings_.triggerType = 1;
    SetTriggerType(Variant(int16_t{1}));
  };
  f[FaceId::optPFI0].onClick = [this] { settings_.triggerSource = 0; };
  f[FaceId::optAIChannel].onClick = [this] { settings_.triggerSource = 1; };
  f[FaceId::optRising].onClick = [this] { settings_.triggerEdge = 0; };
  f[FaceId::optFalling].onClick = [this] { settings_.triggerEdge = 1; };
  f[FaceId::optDIFF].onClick = [this] { onInputMode(0); };
  f[FaceId::optRSE].onClick = [this] { onInputMode(1); };
  f[FaceId::optNRSE].onClick = [this] { onInputMode(2); };
  f[FaceId::spnDevice].onChange = [this] { onDeviceSpin(); };
  for (FaceId spin : {FaceId::spnDevice, FaceId::spnChan}) {
    f[spin].onUp = [this] { onSpinArrow(); };
    f[spin].onDown = [this] { onSpinArrow(); };
  }
  wireFaceEdits();
}

// A fault that ends a run has no caller to go to from the face: the status line tells
// the user, and the face stays as it was. A click while a run is yielding starts
// nothing: the status line says why, and the running operation writes its own at its
// end.
void AnalogIO::onAqSendClick() {
  tk::Element& status = face_[FaceId::lblStatus];
  if (!running_) status.setCaption("");
  try {
    TransferData();
  } catch (const AutomationError& e) {
    status.setCaption("Error " + std::to_string(e.number()) + ": " + e.description());
  }
}

void AnalogIO::onInputMode(int16_t mode) {
  settings_.aiMode = mode;
  if (auto record = activeRecord()) record->AIMode = mode;
}

// The spin button's value is a position in InstalledDevices (see selectDevice).
void AnalogIO::onDeviceSpin() {
  const int32_t position = face_[FaceId::spnDevice].value();
  auto devices = InstalledDevices();
  if (position < 1 || position > devices->Count()) return;
  auto record = ObjectAs<KestrixDAQDevice>(devices->At(position));
  if (!record) return;
  face_[FaceId::txtDevice].setText(ToText(Variant(record->Number), locale()));
  SetActiveDevice(Variant(static_cast<int32_t>(record->Number)));
}

void AnalogIO::onSpinArrow() { face_.form().setFocus(face_[FaceId::cmdAqSend]); }

}  // namespace kx
