#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <ostream>
#include <string>

#include "cli/cli_control.h"

namespace kx::host {

// What a command line chose: the streams, and the command to run once parsing is done.
struct CliContext {
  std::ostream& out;
  std::ostream& err;
  std::function<int()> chosen;
};

// The commands, each added to the application with its options, help and examples.
void AddDevicesCommand(CLI::App& app, CliContext& cx);
void AddTransferCommands(CLI::App& app, CliContext& cx);
void AddLogCommand(CLI::App& app, CliContext& cx);
void AddDocCommand(CLI::App& app, CliContext& cx);
void AddRecordCommand(CLI::App& app, CliContext& cx);

// --driver, for every command that reaches a board.
void AddDriverOption(CLI::App& command, std::string& driver);

// --driver, --doc and --set (and --save when `save`) of the commands that work on a
// control.
void AddControlOptions(CLI::App& command, ControlOptions& options, bool save);

// The control of a command: created on the chosen driver, restored from the document or
// the defaults, then set from each --set in order.
std::unique_ptr<CliControl> MakeControl(const ControlOptions& options, std::ostream& err);

// Runs a command's body: a UsageError is told with the command's name and ends with
// kExitUsage, an automation error as `error N: DESCRIPTION` with kExitFailed.
int Guarded(CliContext& cx, const std::string& command, const std::function<int()>& body);

}  // namespace kx::host
