#pragma once

#include <string>
#include <string_view>

namespace kx {

// Names and keys are compared without regard to case (ASCII letters).
std::string FoldCase(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace kx
