#include "host/error_box_driver.h"

#include <QString>

#include "host/ui_services.h"

namespace kx::wb {

// The calls go through the logging driver for its forwarding only; the workbench keeps
// no driver log.
ErrorBoxDriver::ErrorBoxDriver(Driver& inner, UiServices& ui)
    : LoggingDriver(inner, [](std::string) {}), ui_(ui) {}

int16_t ErrorBoxDriver::NIDAQErrorHandler(int16_t status, std::string_view callName,
                                          int16_t reserved) {
  LoggingDriver::NIDAQErrorHandler(status, callName, reserved);
  if (status == 0) return 0;
  ui_.tell("NI-DAQ Error", QString("The driver call %1 failed with status %2.")
                               .arg(QString::fromUtf8(callName.data(), callName.size()))
                               .arg(status));
  return 0;
}

}  // namespace kx::wb
