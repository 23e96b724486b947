#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kx::cli {

// Prints rows as columns aligned on the left, two blanks apart; the first row is the
// header. Every row has the header's number of fields.
void PrintAligned(std::ostream& out, const std::vector<std::vector<std::string>>& rows);

}  // namespace kx::cli
