#pragma once

#include <QCommandLineParser>
#include <filesystem>

#include "host/ui_services.h"

namespace kx::wb {

// The board the workbench runs on: by default the simulated board, with the boards of
// board setup's file, or of --sim-config, or else its built-in boards in real time; the
// driver library with --driver library; the scripted board with --driver script
// (--script-boards "1:25,2:50" says which device type codes it has).
void AddDriverOptions(QCommandLineParser& args);
// The configuration file that board setup keeps for the simulated board:
// $XDG_CONFIG_HOME (by default ~/.config)/kestrix/sim-board.json.
std::filesystem::path DefaultBoardConfig();
// Raises an automation error for an option it cannot use.
void ChooseDriver(UiServices& ui, const QCommandLineParser& args);

}  // namespace kx::wb
