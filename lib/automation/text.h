#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

// Names and keys are compared without regard to case (ASCII letters).
std::string FoldCase(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
// A hash that ignores case as EqualsNoCase does: texts equal without regard to case hash
// alike, and no folded copy is made.
uint32_t HashNoCase(std::string_view s);

// The text without the blanks (spaces and tabs) around it.
std::string_view TrimBlanks(std::string_view s);

}  // namespace kx
