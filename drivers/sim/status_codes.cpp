#include "sim/status_codes.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kx::sim {

namespace {

struct Entry {
  int16_t code;
  std::string_view message;
};

constexpr std::array kMessages = {
    Entry{status::kNoBoard, "No board is configured at this device number"},
    Entry{status::kBadInfoType, "The board does not answer this information type"},
    Entry{status::kBadChannel, "The board has no such channel"},
    Entry{status::kBadGain, "The board does not allow this gain"},
    Entry{status::kBadCount,
          "The count is below 1, beyond the buffer or not a whole scan (double-buffered: not "
          "two halves of whole scans, or a buffer smaller than a half)"},
    Entry{status::kBadRate, "The board cannot run at this rate"},
    Entry{status::kBadTimebase, "The timebase code or the interval is not one the board has"},
    Entry{status::kBadVoltage, "The voltage is outside the output range of -10 V to +10 V"},
    Entry{status::kBadSignal, "The signal, source or edge is not one the board can route"},
    Entry{status::kBadMode, "The mode, units or option is not one the board offers"},
    Entry{status::kNoTrigger, "The board has no trigger of this kind"},
    Entry{status::kNotStarted, "Nothing has been started on the board"},
    Entry{status::kRunning, "An operation of this kind is already running on the board"},
    Entry{status::kNoScanList, "No scan list has been set up"},
    Entry{status::kNoWaveform, "No waveform has been loaded for this channel"},
    Entry{status::kNoClock, "The update clock of the waveform group has not been set"},
    Entry{status::kBadGroup, "The board has no such waveform group or group operation"},
    Entry{status::kNotConfigured, "The simulated board's configuration could not be read"},
    Entry{status::kRingOverrun,
          "The board came round to a half of the double buffer before it was copied out: "
          "samples were lost and the acquisition stopped"},
    Entry{status::kNoRing, "No double-buffered acquisition runs on the board"},
};

}  // namespace

std::string StatusMessage(int16_t code) {
  // Without this test 0 would fall through to the warning text below.
  if (code == 0) return "";
  const auto it = std::find_if(kMessages.begin(), kMessages.end(),
                               [code](const Entry& e) { return e.code == code; });
  if (it != kMessages.end()) return std::string(it->message);
  // Outside the table the sign alone decides: -5 reads as an error, 7 as a warning.
  return code < 0 ? "Error status of the board" : "Warning status of the board";
}

// For example, -10403 from DAQ_Start gives "DAQ_Start: status -10403: The board has no such
// channel".
std::string ErrorReportText(int16_t code, std::string_view callName) {
  std::string text(callName);
  text.append(": status ").append(std::to_string(code)).append(": ");
  return text.append(StatusMessage(code));
}

}  // namespace kx::sim
