#pragma once

#include <functional>
#include <string>

#include "driver_interface/forwarding_driver.h"
#include "log/log_line.h"

namespace kx {

// Passes every call on to another driver and records it, with the status that driver
// returned, as one log line (FormatDriverCall). Output arguments are not recorded; the
// error report's result, which means nothing, is recorded as 0.
class LoggingDriver : public ForwardingDriver {
 public:
  using Sink = std::function<void(std::string)>;

  // Both `inner` and whatever `sink` refers to must outlive this driver.
  LoggingDriver(Driver& inner, Sink sink);

 protected:
  int16_t returned(const DriverCall& call, int16_t status) override;
  void reported(const DriverCall& call) override;

 private:
  Sink sink_;
};

}  // namespace kx
