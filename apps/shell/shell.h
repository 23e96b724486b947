#pragma once

#include <istream>
#include <ostream>
#include <string_view>

#include "shell/shell_state.h"

namespace kx::host {

// Exit status of a script that holds a line that is not a command.
inline constexpr int kSyntaxStatus = 2;

// Runs one line of a script. Raises SyntaxError for a line that is not a command; every
// other failure is printed as `error N: DESCRIPTION`.
void RunLine(ShellState& shell, std::string_view line);

// Runs a script from `in`, results to `out`. Stops at the first line that is not a
// command, with `syntax: LINE-NUMBER: ...` on `err` and kSyntaxStatus; 0 otherwise.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace kx::host
