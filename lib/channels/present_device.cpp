#include <cstdint>
#include <memory>
#include <optional>

#include "automation/collection.h"
#include "automation/convert.h"
#include "automation/error.h"
#include "automation/run_step.h"
#include "core/analog_io.h"
#include "devices/records.h"
#include "ui/input_mode.h"

namespace kx {

namespace {

bool IsTrue(VBool b) { return b.value != kFalse; }

// The channel record at a position; an item of another kind cannot be presented.
KestrixDAQChannel& ChannelAt(const Collection& channels, int32_t position) {
  const std::shared_ptr<KestrixDAQChannel> record =
      ObjectAs<KestrixDAQChannel>(channels.At(position));
  if (!record) Raise(err::TypeMismatch, "Channels holds an item that is not a channel record");
  return *record;
}

// The input-mode frame stays hidden whatever the device offers; the device's mode is
// still selected, because selecting it is what makes the control take that mode.
void ShowInputMode(Face& face, const KestrixDAQDevice& device) {
  face[FaceId::frmInputMode].setVisible(false);
  if (!IsTrue(device.SupportsDIFFAI) && !IsTrue(device.SupportsNRSEAI)) return;
  if (const std::optional<FaceId> button = InputModeButton(device.AIMode)) {
    face[*button].setValue(1);
  }
}

// Waiting for a trigger is offered only for a waveform acquisition on a device with a
// trigger. The trigger parameters frame is never shown from here.
void ShowTriggerChoice(Face& face, const KestrixDAQDevice& device, int32_t ioType,
                       int32_t ioFunction) {
  tk::Element& wait = face[FaceId::chkWaitForTrig];
  if (!IsTrue(device.HasAnalogTrig) && !IsTrue(device.HasDigTrig)) {
    wait.setVisible(false);
  } else if (ioType == 1 && ioFunction == 0) {
    wait.setVisible(true);
  } else {
    wait.setVisible(false);
    face[FaceId::frmTriggerParams].setVisible(false);
  }
}

}  // namespace

// The device label and the gains come first: when a gain cannot be checked, the rest of
// the face is left as it was rather than made to describe a device whose gains it does
// not match. From there on each step stands on its own.
void AnalogIO::PresentDevice(KestrixDAQDevice& r) {
  const bool checked = RunStep([&] {
    face_[FaceId::lblDevType].setCaption(r.DevType);
    const std::shared_ptr<Collection> channels = Channels();
    for (int32_t position = 1; position <= channels->Count(); ++position) {
      KestrixDAQChannel& channel = ChannelAt(*channels, position);
      channel.AIGain = Variant(CheckGain(ToI2(channel.AIGain, locale())));
    }
  });
  if (!checked) return;
  RunStep([&] {
    const KestrixDAQChannel& shown = ChannelAt(*Channels(), face_[FaceId::spnChan].value());
    face_[FaceId::txtAIGain].setText(ToText(shown.AIGain, locale()));
  });
  RunStep([&] { ShowInputMode(face_, r); });
  RunStep([&] { ShowTriggerChoice(face_, r, settings_.ioType, settings_.ioFunction); });
  face_[FaceId::optDTrig].setVisible(IsTrue(r.HasDigTrig));
  face_[FaceId::optATrig].setVisible(IsTrue(r.HasAnalogTrig));
  face_[FaceId::optOutput].setVisible(IsTrue(r.SupportsAO));
  face_[FaceId::txtAIGain].setEnabled(r.AllowedAIGains != 0);
}

}  // namespace kx
