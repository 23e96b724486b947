#include <string>

#include "ui/face_binding.h"

namespace kx {

// What a run shows on the face and reads from it.

void FaceBinding::showStatus(std::string text) {
  face_[FaceId::lblStatus].setCaption(std::move(text));
}

void FaceBinding::showVoltage(std::string text) {
  face_[FaceId::txtVoltage].setText(std::move(text));
}

int32_t FaceBinding::shownChannelPosition() const { return face_[FaceId::spnChan].value(); }

// The acquire button and the frame of settings, off while a waveform acquisition runs.
void FaceBinding::enableSettings(bool enabled) {
  face_[FaceId::cmdAqSend].setEnabled(enabled);
  face_[FaceId::Frame1].setEnabled(enabled);
}

void FaceBinding::bringToFront(FaceId button) { face_.form().bringToFront(face_[button]); }

const std::string& FaceBinding::channelStringText() const {
  return face_[FaceId::txtChanStr].text();
}

}  // namespace kx
