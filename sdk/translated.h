#pragma once

#include <string>

#include "automation/error.h"
#include "host/exit_status.h"
#include "host/setting_check.h"
#include "kestrix/error.h"

namespace kestrix::sdk {

// Runs `f`, raising what the control and the host library raise as a kestrix::Error
// with the automation error's number: a refused setting is 380, an operation the board
// cannot run 5.
template <class F>
auto Translated(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const kx::AutomationError& e) {
    throw Error(e.number(), e.description());
  } catch (const kx::host::SettingRefused& e) {
    throw Error(kx::err::InvalidPropertyValue, e.what());
  } catch (const kx::host::UsageError& e) {
    throw Error(kx::err::InvalidCall, e.what());
  }
}

}  // namespace kestrix::sdk
