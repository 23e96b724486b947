#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "devices/records.h"

namespace kx {

// What the face shows of a board: its type, the input mode it selects, the triggers and
// the output it offers, and whether its gains can be chosen.
struct DevicePresentation {
  std::string devType;
  // The mode whose option button is selected; none when the board offers no choice of
  // mode, and the buttons keep what they showed.
  std::optional<int16_t> inputMode;
  bool digitalTrigger = false;
  bool analogTrigger = false;
  bool output = false;
  bool gains = false;

  bool anyTrigger() const { return digitalTrigger || analogTrigger; }
};

DevicePresentation PresentationOf(const KestrixDAQDevice& record);

}  // namespace kx
