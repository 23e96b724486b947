#pragma once

#include <QCommandLineParser>
#include <filesystem>

#include "workbench/host/ui_services.h"

namespace kx::wb {

// The board the workbench runs on: by default the simulated board with the configuration
// that kestrix reads (KESTRIX_SIM_CONFIG, else ~/.config/kestrix/sim.json, else its
// built-in boards in real time), or the file of --sim-config, which must be there as
// KESTRIX_SIM_CONFIG's must; a configuration that names a backend goes to the driver
// library, which reads it as kestrix does. The driver library with --driver library; the
// scripted board with --driver script (--script-boards "1:25,2:50" says which device type
// codes it has).
void AddDriverOptions(QCommandLineParser& args);
// Raises an automation error for an option it cannot use.
void ChooseDriver(UiServices& ui, const QCommandLineParser& args);

}  // namespace kx::wb
