#pragma once

#include "automation/error.h"

namespace kx {

// Runs one step of a routine whose steps stand on their own: an automation error ends
// that step only, and the routine goes on with its next one. Returns whether the step
// ran to its end, for the routines whose later steps depend on the earlier ones.
template <class Step>
bool RunStep(Step&& step) {
  try {
    step();
    return true;
  } catch (const AutomationError&) {
    return false;
  }
}

}  // namespace kx
