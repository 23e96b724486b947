#pragma once

#include "driver_interface/forwarding_driver.h"

namespace kx::wb {

class UiServices;

// The board driver as the workbench gives it to its controls: every call goes to the
// chosen driver, and the driver's error report opens a message box naming the call, the
// status and the driver's own message for it (the engine asks for the report only while
// the control's ShowErrors is on). The box is the report: the chosen driver's own
// report, a line on standard error, is not made as well.
class ErrorBoxDriver : public ForwardingDriver {
 public:
  ErrorBoxDriver(Driver& inner, UiServices& ui) : ForwardingDriver(inner), ui_(ui) {}
  int16_t NIDAQErrorHandler(int16_t status, std::string_view callName, int16_t reserved) override;

 private:
  UiServices& ui_;
};

}  // namespace kx::wb
