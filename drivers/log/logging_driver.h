#pragma once

#include <functional>
#include <string>

#include "engine/driver.h"
#include "log/log_line.h"

namespace kx {

// Passes every call on to another driver and records it, with the status that driver
// returned, as one log line (FormatDriverCall). Output arguments are not recorded; the
// error report's result, which means nothing, is recorded as 0.
class LoggingDriver : public Driver {
 public:
  using Sink = std::function<void(std::string)>;

  // Both `inner` and whatever `sink` refers to must outlive this driver.
  LoggingDriver(Driver& inner, Sink sink);

  KX_DRIVER_OVERRIDES

 private:
  // Records one call and hands its status back.
  int16_t Record(std::string_view function, std::initializer_list<LogArg> args, int16_t status);

  Driver& inner_;
  Sink sink_;
};

}  // namespace kx
