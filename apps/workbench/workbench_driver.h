#pragma once

#include <QCommandLineParser>

#include "host/ui_services.h"

namespace kx::wb {

// The board the workbench runs on: by default the simulated board with its built-in
// boards in real time, or with --sim-config the boards of a configuration file; the
// driver library with --driver library; the scripted board with --driver script
// (--script-boards "1:25,2:50" says which device type codes it has).
void AddDriverOptions(QCommandLineParser& args);
// Raises an automation error for an option it cannot use.
void ChooseDriver(UiServices& ui, const QCommandLineParser& args);

}  // namespace kx::wb
