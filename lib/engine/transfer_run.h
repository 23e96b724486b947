#pragma once

#include <cstdint>
#include <string_view>

#include "automation/run_step.h"
#include "automation/variant.h"
#include "engine/engine_context.h"

namespace kx {

// The state of one run of the I/O engine, discarded at its end.
struct TransferRun {
  explicit TransferRun(EngineContext& context) : ctx(context) {}

  EngineContext& ctx;
  Variant result{int16_t{0}};
  bool failed = false;
  int16_t status = 0;
  // Once tolerant, a step that faults is skipped instead of ending the run.
  bool tolerant = false;

  Driver& driver() { return ctx.driver(); }
  const RunSettings& settings() const { return ctx.settings(); }
  int16_t device() const { return ctx.settings().activeDevice; }

  void recordFailure() {
    failed = true;
    result = Variant(int16_t{-1});
  }

  // The driver error report, made after the calls that the engine reports whatever
  // their status. It never changes the run beyond switching it to tolerant mode: the
  // error dialog has told the user.
  void report(int16_t callStatus, std::string_view callName);

  // One step of the run: before the run is tolerant a fault ends the run; afterwards the
  // step is skipped and the run goes on. Returns whether the step ran to its end.
  template <class Step>
  bool step(Step&& s) {
    if (!tolerant) {
      s();
      return true;
    }
    return RunStep(s);
  }
};

}  // namespace kx
