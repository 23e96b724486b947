/*
 * Answers the control's about box request by raising NotAvailable with a message.
 */
#include "automation/error.h"
#include "core/analog_io.h"

namespace kx {

void AnalogIO::ShowAboutBox() { Raise(err::NotAvailable, "The about box is not available yet"); }

}  // namespace kx
