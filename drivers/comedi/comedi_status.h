#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/status_codes.h"

namespace kx::comedi {

// The statuses of the Comedi backend. Where a status means what one of the simulated
// board's means (no board, bad channel, bad gain, bad rate, ...), the backend returns
// that one, so that a host sees the same number for the same fault on either backend;
// these are the faults only a real board has.
namespace status {
inline constexpr int16_t kNoAccess = -10440;
inline constexpr int16_t kBusy = -10441;
inline constexpr int16_t kDeviceGone = -10442;
inline constexpr int16_t kOverrun = -10443;
inline constexpr int16_t kUnderrun = -10444;
inline constexpr int16_t kRefused = -10445;
inline constexpr int16_t kTriggerNotSupported = -10446;
inline constexpr int16_t kNoInputs = -10447;
inline constexpr int16_t kNoOutputs = -10448;
inline constexpr int16_t kComedilib = -10449;
}  // namespace status

// The message of one of the statuses above, or nothing for any other.
std::optional<std::string_view> StatusMessage(int16_t code);

}  // namespace kx::comedi

namespace kx {

// The message of a status of any backend: each backend's own table (the Comedi
// backend's, then the simulated board's, whose statuses the scripted driver and the
// Comedi backend share for the faults they have in common); "" for 0. The one place a
// host, the driver library's error report or a driver takes a status's words from.
std::string DriverStatusMessage(int16_t code);

// The error report's text of a status: "CALL: status N: MESSAGE".
std::string ErrorReportText(int16_t code, std::string_view callName);

}  // namespace kx

namespace kx::comedi {

// The status of a comedilib failure, from its error number.
int16_t StatusOfError(int error);

}  // namespace kx::comedi
