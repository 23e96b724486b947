#include "engine/generation.h"

namespace kx {

namespace {
constexpr int16_t kGroup = 1;
constexpr int16_t kEndGroup = 0;
}  // namespace

void Generation::end() {
  loaded_ = false;
  driver_.WFM_Group_Control(device_, kGroup, kEndGroup);
  driver_.AO_VWrite(device_, channel_, 0.0);
}

// Runs while a fault travels to the host; a second fault here could only hide the first,
// so it is not raised.
Generation::~Generation() {
  if (!loaded_) return;
  try {
    end();
  } catch (...) {
  }
}

}  // namespace kx
