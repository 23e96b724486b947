#pragma once

#include <QCommandLineParser>

#include "host/ui_services.h"

namespace kx::wb {

// The board the workbench runs on: --driver script (a scripted board that answers at
// once; --script-boards "1:25,2:50" says which device type codes it has) until a
// simulated board is available.
void AddDriverOptions(QCommandLineParser& args);
// Raises an automation error for an option it cannot use.
void ChooseDriver(UiServices& ui, const QCommandLineParser& args);

}  // namespace kx::wb
