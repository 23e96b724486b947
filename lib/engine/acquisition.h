#pragma once

#include <cstdint>
#include <span>

#include "driver_interface/driver.h"
#include "engine/run_buffers.h"

namespace kx {

// The raw buffer of one acquisition together with the driver's right to write it. Once
// started, the driver fills the buffer in the background until DAQ_Clear; the buffer is
// freed only after that call, on the run's own path or on a fault's.
class Acquisition {
 public:
  Acquisition(Driver& driver, int16_t device, SampleBlock raw)
      : driver_(driver), device_(device), raw_(std::move(raw)) {}
  Acquisition(const Acquisition&) = delete;
  Acquisition& operator=(const Acquisition&) = delete;
  ~Acquisition();

  std::span<int16_t> raw() { return raw_.span(); }
  // From now on the driver may write the buffer.
  void started() { started_ = true; }
  // DAQ_Clear, whose status is ignored: the acquisition has ended either way.
  void clear();

 private:
  Driver& driver_;
  int16_t device_;
  SampleBlock raw_;
  bool started_ = false;
};

}  // namespace kx
