#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace kestrix {

// A property's value as the control's interface holds it: empty, a 16-bit or 32-bit
// integer, a double, a boolean or a string. A value given to a property passes that
// property's setter, which converts it by the automation rules ("1000" sets Rate to
// 1000).
using Value = std::variant<std::monostate, int16_t, int32_t, double, bool, std::string>;

}  // namespace kestrix
