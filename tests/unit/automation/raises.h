#pragma once

#include <cstdint>

#include "automation/error.h"

namespace kx::testing {

// The automation error number that fn raises, 0 when it returns.
template <class Fn>
int32_t ErrorOf(Fn&& fn) {
  try {
    fn();
  } catch (const AutomationError& e) {
    return e.number();
  }
  return 0;
}

// The automation error that fn raises, number and description; number 0 when it returns.
template <class Fn>
AutomationError RaisedError(Fn&& fn) {
  try {
    fn();
  } catch (const AutomationError& e) {
    return e;
  }
  return AutomationError(0, "no error");
}

}  // namespace kx::testing
