#include "engine/acquisition.h"

namespace kx {

void Acquisition::clear() {
  started_ = false;
  driver_.DAQ_Clear(device_);
}

// Runs while a fault travels to the host; a second fault here could only hide the first,
// so it is not raised.
Acquisition::~Acquisition() {
  if (!started_) return;
  try {
    clear();
  } catch (...) {
  }
}

}  // namespace kx
