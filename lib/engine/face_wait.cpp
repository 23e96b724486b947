#include "engine/face_wait.h"

namespace kx {

void FaceWait::showCancel() {
  changed_ = true;
  ctx_.bringToFront(FaceButton::Cancel);
}

void FaceWait::disableSettings() {
  changed_ = true;
  ctx_.enableSettings(false);
}

// Runs while a fault travels to the host; a second fault here could only hide the first,
// so it is not raised.
FaceWait::~FaceWait() {
  if (!changed_) return;
  try {
    ctx_.enableSettings(true);
    ctx_.bringToFront(FaceButton::AqSend);
  } catch (...) {
  }
}

}  // namespace kx
