#pragma once

#include <ostream>
#include <string_view>

namespace kx::cli {

// Whether `kestrix WORD ...` is one of the commands for people (devices, acquire, send,
// log, doc) or asks for their help.
bool IsCliCommand(std::string_view word);

// Runs such a command line; returns the exit status (cli_status.h).
int RunCli(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace kx::cli
