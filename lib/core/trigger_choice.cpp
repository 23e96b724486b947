#include "core/analog_io.h"

namespace kx {

bool AnalogIO::triggersPossible(const KestrixDAQDevice* record) {
  return !record || record->HasDigTrig.value != 0 || record->HasAnalogTrig.value != 0;
}

void AnalogIO::showTriggerChoice(bool show) {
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
