#pragma once

#include <memory>
#include <string>

#include "toolkit/event_queue.h"
#include "toolkit/form.h"

namespace kx {

// The first year of the about box's copyright notice.
inline constexpr int kFirstCopyrightYear = 2026;

// The notice for the given current year: the first year alone, or the range from it to
// the current year once that is later.
std::string CopyrightLine(int currentYear);

// Builds dlgAbout and runs its load step, which fills the copyright line. The OK button
// has the focus and hides the dialog.
std::unique_ptr<tk::Form> LoadAboutDialog(int currentYear);

// Builds a fresh dlgAbout, shows it modally through the host's runner and unloads it
// when the runner returns: no dialog outlives the call.
void ShowAboutDialog(tk::ModalRunner& runner, int currentYear);

}  // namespace kx
