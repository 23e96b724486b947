#pragma once

#include <cstdint>
#include <optional>

#include "ui/face.h"

namespace kx {

// The option button that shows an input-mode code: 0 differential, 1 referenced
// single-ended, 2 non-referenced single-ended. Other codes have none.
inline std::optional<FaceId> InputModeButton(int16_t mode) {
  switch (mode) {
    case 0:
      return FaceId::optDIFF;
    case 1:
      return FaceId::optRSE;
    case 2:
      return FaceId::optNRSE;
    default:
      return std::nullopt;
  }
}

}  // namespace kx
