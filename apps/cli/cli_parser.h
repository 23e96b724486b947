#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "cli/cli_commands.h"

namespace kx::host {

// The parser's own pieces, for the one translation unit of every command's options.

// --driver, for every command that reaches a board.
void AddDriverOption(CLI::App& command, std::string& driver);

// --driver, --doc and --set (and --save when `save`) of the commands that work on a
// control.
void AddControlOptions(CLI::App& command, ControlOptions& options, bool save);

void AddRecordCommand(CLI::App& app, CliContext& cx);

}  // namespace kx::host
