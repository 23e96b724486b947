#pragma once

#include <string>

#include "automation/error.h"

namespace kx::python {

// Raises the automation error in Python as the kestrix.Error that fits its number (one
// that is also a ValueError, a MemoryError, an OSError, ...), with its number and
// description; `file` is the file a file error is about (none: "").
[[noreturn]] void ThrowPython(const AutomationError& e, const std::string& file = "");

}  // namespace kx::python
