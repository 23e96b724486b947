#include "automation/run_step.h"
#include "core/analog_io.h"
#include "engine/zero_outputs.h"

namespace kx {

namespace {
constexpr int32_t kFixedSize = 4650;  // twips: the control keeps one size
}

void AnalogIO::Initialize() {
  if (QueryDevices() == -1) {
    face_.showNoBoards();
  } else {
    face_.showBoardCount(InstalledDevices()->Count());
  }
  face_.showAqSendButton();
}

void AnalogIO::Resize() {
  width_ = kFixedSize;
  height_ = kFixedSize;
  face_.form().setSize(kFixedSize, kFixedSize);
}

void AnalogIO::Terminate() {
  channels_.release();
  devices_.release();
  // Leaving the board's outputs at 0 V is a courtesy; a host that is closing has nobody
  // to tell if it fails, so failures are not reported.
  RunStep([&] { ZeroOutputs(site_.driver(), settings_.activeDevice, devices_.numAOChannels()); });
}

}  // namespace kx
