#pragma once

#include <string>

#include "automation/variant.h"

namespace kx::host {

// A variant as the shell prints it, with its type: EMPTY, NULL, I2 7, I4 7, R8 0.1,
// BOOL true, BSTR "text", OBJECT ClassName, NOTHING, ARRAY 0..2 [1, 2, 3]. Numbers are
// printed in the C locale.
std::string PrintedForm(const Variant& v);

// Booleans of the face and of the property pages: true / false.
const char* PrintedBool(bool b);

}  // namespace kx::host
