#pragma once

#include "automation/error.h"

namespace kx::python {

// Raises the automation error in Python as the kestrix.Error that fits its number (one
// that is also a ValueError, a MemoryError, ...), with its number and description.
[[noreturn]] void ThrowPython(const AutomationError& e);

}  // namespace kx::python
