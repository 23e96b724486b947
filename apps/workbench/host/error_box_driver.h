#pragma once

#include "log/logging_driver.h"

namespace kx::wb {

class UiServices;

// The board driver as the workbench gives it to its controls: every call goes to the
// chosen driver, and the driver's error report opens a message box naming the status and
// the call (the engine asks for the report only while the control's ShowErrors is on).
class ErrorBoxDriver : public LoggingDriver {
 public:
  ErrorBoxDriver(Driver& inner, UiServices& ui);
  int16_t NIDAQErrorHandler(int16_t status, std::string_view callName, int16_t reserved) override;

 private:
  UiServices& ui_;
};

}  // namespace kx::wb
