#pragma once

#include <cstdint>

#include "automation/variant.h"
#include "core/analog_io.h"

namespace kx {

// The state of one run of the I/O engine, discarded at its end.
struct AnalogIO::TransferRun {
  Variant result{int16_t{0}};
  bool failed = false;
  int16_t status = 0;
  // Once tolerant, a step that faults is skipped instead of ending the run.
  bool tolerant = false;

  void recordFailure() {
    failed = true;
    result = Variant(int16_t{-1});
  }
};

}  // namespace kx
