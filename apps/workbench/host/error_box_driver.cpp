#include "workbench/host/error_box_driver.h"

#include <QString>

#include "comedi/comedi_status.h"
#include "workbench/host/ui_services.h"

namespace kx::wb {

int16_t ErrorBoxDriver::NIDAQErrorHandler(int16_t status, std::string_view callName, int16_t) {
  if (status == 0 || !ui_.noteFault(status)) return 0;
  ui_.tell("NI-DAQ Error", QString("The driver call %1 failed with status %2: %3.")
                               .arg(QString::fromUtf8(callName.data(), callName.size()))
                               .arg(status)
                               .arg(QString::fromStdString(DriverStatusMessage(status))));
  return 0;
}

}  // namespace kx::wb
