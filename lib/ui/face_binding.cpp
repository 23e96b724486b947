#include "ui/face_binding.h"

#include <memory>
#include <string>

#include "automation/convert.h"
#include "automation/run_step.h"
#include "ui/input_mode.h"

namespace kx {

namespace {

// The input-mode frame stays hidden whatever the board offers; the board's mode is
// still selected, because selecting it is what makes the control take that mode.
void ShowInputMode(const Face& face, const DevicePresentation& device) {
  face[FaceId::frmInputMode].setVisible(false);
  if (!device.inputMode) return;
  if (const std::optional<FaceId> button = InputModeButton(*device.inputMode)) {
    face[*button].setValue(1);
  }
}

// Waiting for a trigger is offered only for a waveform acquisition on a board with a
// trigger. The trigger parameters frame is never shown from here.
void OfferTriggerChoice(const Face& face, const DevicePresentation& device, int32_t ioType,
                        int32_t ioFunction) {
  tk::Element& wait = face[FaceId::chkWaitForTrig];
  if (!device.anyTrigger()) {
    wait.setVisible(false);
  } else if (ioType == 1 && ioFunction == 0) {
    wait.setVisible(true);
  } else {
    wait.setVisible(false);
    face[FaceId::frmTriggerParams].setVisible(false);
  }
}

}  // namespace

FaceBinding::FaceBinding(FaceOwner& owner) : owner_(owner) {
  wireButtons();
  wireOptions();
  wireEdits();
}

// Each box is set on its own: a Data that holds an array cannot be rounded, and the
// voltage box then keeps what it showed.
void FaceBinding::showChannel(const KestrixDAQChannel& channel) {
  const Locale& locale = owner_.locale();
  RunStep([&] { face_[FaceId::txtChan].setText(ToText(channel.Number, locale)); });
  RunStep([&] { face_[FaceId::txtVoltage].setText(FaceNumberText(channel.Data, locale)); });
  RunStep([&] { face_[FaceId::txtAIGain].setText(ToText(channel.AIGain, locale)); });
}

void FaceBinding::showChannels(bool cleared) {
  if (cleared) {
    for (FaceId box : {FaceId::txtChan, FaceId::txtVoltage, FaceId::txtAIGain}) {
      RunStep([&] { face_[box].setText(""); });
    }
  }
  showFirstChannel();
}

// Each element is set on its own: without a first channel record the elements that
// need it keep what they showed.
void FaceBinding::showFirstChannel() {
  const std::shared_ptr<Collection> channels = owner_.channels().collection();
  const int32_t count = channels->Count();
  const std::shared_ptr<KestrixDAQChannel> first = ObjectAt<KestrixDAQChannel>(*channels, 1);
  if (first) showChannel(*first);
  RunStep([&] {
    tk::Element& spin = face_[FaceId::spnChan];
    spin.setMax(count);
    spin.setValue(1);
  });
  if (first) {
    RunStep([&] {
      face_[FaceId::optAIChannel].setCaption("Channel " + ToText(first->Number, owner_.locale()));
    });
  }
}

// From here on each step stands on its own.
void FaceBinding::showDevice(const DevicePresentation& device, int32_t ioType, int32_t ioFunction) {
  RunStep([&] {
    const KestrixDAQChannel& shown = owner_.channels().recordAt(face_[FaceId::spnChan].value());
    face_[FaceId::txtAIGain].setText(ToText(shown.AIGain, owner_.locale()));
  });
  RunStep([&] { ShowInputMode(face_, device); });
  RunStep([&] { OfferTriggerChoice(face_, device, ioType, ioFunction); });
  face_[FaceId::optDTrig].setVisible(device.digitalTrigger);
  face_[FaceId::optATrig].setVisible(device.analogTrigger);
  face_[FaceId::optOutput].setVisible(device.output);
  face_[FaceId::txtAIGain].setEnabled(device.gains);
}

void FaceBinding::showTriggerChoice(bool show) {
  tk::Element& wait = face_[FaceId::chkWaitForTrig];
  tk::Element& params = face_[FaceId::frmTriggerParams];
  if (!show) {
    wait.setVisible(false);
    params.setVisible(false);
    return;
  }
  wait.setVisible(true);
  // A clear box leaves the frame as it is.
  if (wait.value() == 1) params.setVisible(true);
}

}  // namespace kx
