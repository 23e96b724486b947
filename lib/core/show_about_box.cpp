/*
 * Opens the about dialog through the site's modal runner, with the year from its date.
 */
#include "core/analog_io.h"
#include "ui/about_dialog.h"

namespace kx {

void AnalogIO::ShowAboutBox() { ShowAboutDialog(site_.modal(), site_.today().year); }

}  // namespace kx
