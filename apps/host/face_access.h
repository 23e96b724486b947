#pragma once

#include <string>
#include <string_view>

#include "toolkit/form.h"

namespace kx::host {

// The element of a form by name, without regard to case; raises "Subscript out of
// range" (9) naming what is missing.
tk::Element& ElementOf(const tk::Form& form, std::string_view name);

// A face property of an element as the shell prints it, bare: texts quoted, booleans
// true/false, numbers in decimal. Raises 438 for a property the shell does not know.
std::string FaceProperty(const tk::Element& e, std::string_view property);

}  // namespace kx::host
