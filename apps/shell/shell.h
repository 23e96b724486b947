#pragma once

#include <istream>
#include <ostream>
#include <string_view>

#include "shell/shell_state.h"

namespace kx::shell {

// Exit status of a script that holds a line that is not a command.
inline constexpr int kSyntaxStatus = 2;

// Runs one line of a script. Raises SyntaxError for a line that is not a command; every
// other failure is printed as `error N: DESCRIPTION`.
void RunLine(ShellState& shell, std::string_view line);

// Exit status of a script that cannot be read to its end (a folder, an input/output
// error, memory that runs out): what it held was not run whole.
inline constexpr int kUnreadStatus = 1;

// Runs a script from `in`, results to `out`. Stops at the first line that is not a
// command, with `syntax: LINE-NUMBER: ...` on `err` and kSyntaxStatus; at a read that
// fails, with `kestrix shell: SOURCE cannot be read (...)` on `err` and kUnreadStatus;
// 0 otherwise.
int RunScript(std::istream& in, std::ostream& out, std::ostream& err,
              std::string_view source = "standard input");

}  // namespace kx::shell
