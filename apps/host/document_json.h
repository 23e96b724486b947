#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "host/document_problem.h"

namespace kx::host {

// A document as it is read: arrays in order, objects by member name (the order of the
// members does not matter to a reader).
using ReadJson = nlohmann::json;

// The deepest nesting of lists and objects that a document may have. The control's own
// documents go five levels deep and nested arrays two more per level; the limit leaves
// room for hand-written arrays of arrays while keeping every reader of the value far
// from the end of the stack.
inline constexpr size_t kDeepestNesting = 64;

// Reads the text as one JSON value, with nothing after it but blanks (a UTF-8 byte-order
// mark before it is passed over). Raises DocumentProblem saying where (line and column,
// counted in bytes from 1) and what was expected there, that the value is nested deeper
// than kDeepestNesting, or that a number is beyond the range of a double. Texts must be
// UTF-8; a member name may appear once per object.
ReadJson ReadJsonText(std::string_view text);

}  // namespace kx::host
