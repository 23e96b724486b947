#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace kx::program {

// `kestrix register [LIBRARY]` and `kestrix unregister [LIBRARY]`: the component server
// LIBRARY (by default the one installed beside this program) records itself in, or
// removes itself from, the user's component registry through its own entry points.
bool IsServerCommand(std::string_view command);
int RunServerCommand(std::string_view command, std::span<char* const> args, std::ostream& out,
                     std::ostream& err);

}  // namespace kx::program
