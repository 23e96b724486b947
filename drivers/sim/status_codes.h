#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "driver_interface/driver.h"

namespace kx::sim {

// The statuses of the simulated board. Every failure is negative; a status that is not
// in the table (an injected fault may use any number) has a message that says so.
namespace status {
inline constexpr int16_t kNoBoard = -10401;
inline constexpr int16_t kBadInfoType = -10402;
inline constexpr int16_t kBadChannel = -10403;
inline constexpr int16_t kBadGain = -10404;
inline constexpr int16_t kBadCount = -10405;
inline constexpr int16_t kBadRate = -10406;
inline constexpr int16_t kBadTimebase = -10407;
inline constexpr int16_t kBadVoltage = -10408;
inline constexpr int16_t kBadSignal = -10409;
inline constexpr int16_t kBadMode = -10410;
inline constexpr int16_t kNoTrigger = -10411;
inline constexpr int16_t kNotStarted = -10412;
inline constexpr int16_t kRunning = -10413;
inline constexpr int16_t kNoScanList = -10414;
inline constexpr int16_t kNoWaveform = -10415;
inline constexpr int16_t kNoClock = -10416;
inline constexpr int16_t kBadGroup = -10417;
inline constexpr int16_t kNotConfigured = -10418;
inline constexpr int16_t kRingOverrun = kRingOverrunStatus;  // -10419
inline constexpr int16_t kNoRing = -10420;
}  // namespace status

// The short message of a status: "" for 0.
std::string StatusMessage(int16_t code);

// What the error report shows for a status of a call: "CALL: status N: MESSAGE".
std::string ErrorReportText(int16_t code, std::string_view callName);

}  // namespace kx::sim
