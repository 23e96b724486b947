#include <string>

#include "automation/convert.h"
#include "automation/error.h"
#include "ui/face_binding.h"

namespace kx {

// The face's event handlers. Some call the setters, which select option buttons and set
// check boxes and spin buttons again; the toolkit raises an event only for a real
// change, so each such cycle ends after one nested run.
void FaceBinding::wireButtons() {
  Face& f = face_;
  f[FaceId::cmdAqSend].onClick = [this] { onAqSendClick(); };
  // A running waveform operation reads the flag after its next yield; nothing else
  // happens here.
  f[FaceId::cmdCancel].onClick = [this] { requestCancel(); };
  f[FaceId::chkShowErrors].onClick = [this] {
    owner_.settings().showErrors = static_cast<int16_t>(face_[FaceId::chkShowErrors].value());
  };
  f[FaceId::chkWaitForTrig].onClick = [this] {
    const auto checked = static_cast<int16_t>(face_[FaceId::chkWaitForTrig].value());
    owner_.set(PropertyId::WaitForTrigger, Variant(checked));
  };
  f[FaceId::spnDevice].onChange = [this] { onDeviceSpin(); };
  for (FaceId spin : {FaceId::spnDevice, FaceId::spnChan}) {
    f[spin].onUp = [this] { onSpinArrow(); };
    f[spin].onDown = [this] { onSpinArrow(); };
  }
}

void FaceBinding::wireOptions() {
  Face& f = face_;
  f[FaceId::optInput].onClick = [this] {
    showFunctionCaption(0);
    owner_.settings().ioFunction = 0;
    owner_.set(PropertyId::IOFunction, Variant(int32_t{0}));
  };
  f[FaceId::optOutput].onClick = [this] {
    showFunctionCaption(1);
    owner_.settings().ioFunction = 1;
    owner_.set(PropertyId::IOFunction, Variant(int32_t{1}));
  };
  f[FaceId::optPoint].onClick = [this] {
    owner_.settings().ioType = 0;
    owner_.set(PropertyId::IOType, Variant(int32_t{0}));
  };
  f[FaceId::optWaveform].onClick = [this] {
    owner_.settings().ioType = 1;
    owner_.set(PropertyId::IOType, Variant(int32_t{1}));
  };
  f[FaceId::optDTrig].onClick = [this] {
    owner_.settings().triggerType = 0;
    owner_.set(PropertyId::TriggerType, Variant(int16_t{0}));
  };
  f[FaceId::optATrig].onClick = [this] {
    owner_.settings().triggerType = 1;
    owner_.set(PropertyId::TriggerType, Variant(int16_t{1}));
  };
  f[FaceId::optPFI0].onClick = [this] { owner_.settings().triggerSource = 0; };
  f[FaceId::optAIChannel].onClick = [this] { owner_.settings().triggerSource = 1; };
  f[FaceId::optRising].onClick = [this] { owner_.settings().triggerEdge = 0; };
  f[FaceId::optFalling].onClick = [this] { owner_.settings().triggerEdge = 1; };
  f[FaceId::optDIFF].onClick = [this] { onInputMode(0); };
  f[FaceId::optRSE].onClick = [this] { onInputMode(1); };
  f[FaceId::optNRSE].onClick = [this] { onInputMode(2); };
}

// A fault that ends a run has no caller to go to from the face: the status line tells
// the user, and the face stays as it was. A click while a run is yielding starts
// nothing: the status line says why, and the running operation writes its own at its
// end.
void FaceBinding::onAqSendClick() {
  tk::Element& status = face_[FaceId::lblStatus];
  if (!owner_.running()) status.setCaption("");
  try {
    owner_.run();
  } catch (const AutomationError& e) {
    status.setCaption("Error " + std::to_string(e.number()) + ": " + e.description());
  }
}

void FaceBinding::onInputMode(int16_t mode) {
  owner_.settings().aiMode = mode;
  if (auto record = owner_.activeRecord()) record->AIMode = mode;
}

// The spin button's value is a position in InstalledDevices, so that the number it shows
// and the board it makes active are the same one however the boards are numbered.
void FaceBinding::onDeviceSpin() {
  const std::shared_ptr<KestrixDAQDevice> record =
      owner_.devices().at(face_[FaceId::spnDevice].value());
  if (!record) return;
  face_[FaceId::txtDevice].setText(ToText(Variant(record->Number), owner_.locale()));
  owner_.set(PropertyId::ActiveDevice, Variant(static_cast<int32_t>(record->Number)));
}

void FaceBinding::onSpinArrow() { face_.form().setFocus(face_[FaceId::cmdAqSend]); }

}  // namespace kx
