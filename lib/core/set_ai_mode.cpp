#include <cstdint>
#include <optional>

#include "automation/convert.h"
#include "automation/run_step.h"
#include "core/analog_io.h"
#include "ui/input_mode.h"

namespace kx {

// A mode without an option button is stored as referenced single-ended. Selecting the
// button runs its handler, which is what writes the mode into the device record.
void AnalogIO::SetAIMode(const Variant& v) {
  const std::optional<int16_t> mode = TryI2(v, locale());
  if (!mode) return;
  settings_.aiMode = *mode;
  RunStep([&] {
    const std::optional<FaceId> button = InputModeButton(settings_.aiMode);
    if (!button) settings_.aiMode = 1;
    face_.showInputMode(button.value_or(FaceId::optRSE));
  });
  RunStep([&] { notify(PropertyId::AIMode); });
}

}  // namespace kx
