#include "comedi/comedi_status.h"

#include <algorithm>
#include <array>
#include <cerrno>

namespace kx::comedi {

namespace {

struct Entry {
  int16_t code;
  std::string_view message;
};

constexpr std::array kMessages = {
    Entry{status::kNoAccess,
          "Permission denied on the board's device file /dev/comediN, N the device number "
          "less 1 (the user needs to be in its group)"},
    Entry{status::kBusy, "The board is in use by another process"},
    Entry{status::kDeviceGone, "The board has gone: its device file no longer answers"},
    Entry{status::kOverrun, "The acquisition lost samples: the board's buffer overflowed"},
    Entry{status::kUnderrun, "The output ran out of data before its end"},
    Entry{status::kRefused, "The board's Comedi driver refused these settings"},
    Entry{status::kTriggerNotSupported, "The trigger is not supported by this board"},
    Entry{status::kNoInputs, "The board has no analog inputs"},
    Entry{status::kNoOutputs, "The board has no analog outputs"},
    Entry{status::kComedilib, "Comedi failed the call"},
};

}  // namespace

std::optional<std::string_view> StatusMessage(int16_t code) {
  const auto it = std::find_if(kMessages.begin(), kMessages.end(),
                               [code](const Entry& e) { return e.code == code; });
  if (it == kMessages.end()) return std::nullopt;
  return it->message;
}

int16_t StatusOfError(int error) {
  switch (error) {
    case ENOENT:
    case ENXIO:
      return board::status::kNoBoard;
    case EACCES:
    case EPERM:
      return status::kNoAccess;
    case EBUSY:
      return status::kBusy;
    case ENODEV:
    case EIO:
      return status::kDeviceGone;
    case EPIPE:
      return status::kOverrun;
    case EINVAL:
      return status::kRefused;
    default:
      return status::kComedilib;
  }
}

}  // namespace kx::comedi

namespace kx {

std::string DriverStatusMessage(int16_t code) {
  if (const std::optional<std::string_view> own = comedi::StatusMessage(code))
    return std::string(*own);
  return board::StatusMessage(code);
}

std::string ErrorReportText(int16_t code, std::string_view callName) {
  return board::FormatErrorReport(code, callName, DriverStatusMessage(code));
}

}  // namespace kx
