#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "driver_interface/driver.h"

namespace kx {

// The raw buffer of one generation together with the output group it is loaded into.
// Once loaded, the driver plays the buffer until the group ends; a fault that ends the
// run before its closing steps still ends the group and returns the channel to 0 V, and
// the buffer is freed only after that.
class Generation {
 public:
  Generation(Driver& driver, int16_t device, int16_t channel, std::vector<int16_t> raw)
      : driver_(driver), device_(device), channel_(channel), raw_(std::move(raw)) {}
  Generation(const Generation&) = delete;
  Generation& operator=(const Generation&) = delete;
  ~Generation();

  std::span<int16_t> raw() { return raw_; }
  // From now on the driver may play the buffer.
  void loading() { loaded_ = true; }
  // Ends the group and sets the channel to 0 V; both statuses are ignored.
  void end();

 private:
  Driver& driver_;
  int16_t device_;
  int16_t channel_;
  std::vector<int16_t> raw_;
  bool loaded_ = false;
};

}  // namespace kx
