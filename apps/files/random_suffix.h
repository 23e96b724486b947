#pragma once

#include <string>

namespace kx::files {

// Eight random letters and digits, for the name of a temporary file beside its target:
// a name nobody else picks, so that creating it exclusively succeeds at the first try
// but for a rare clash.
std::string RandomSuffix();

}  // namespace kx::files
