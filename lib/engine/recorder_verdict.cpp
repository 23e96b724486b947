#include <cstdio>
#include <string>

#include "engine/recorder.h"

namespace kx {

namespace {

std::string Kept(const RecordingVerdict& v) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.6g", v.secondsKept);
  return std::to_string(v.samplesKept) + " samples per channel (" + seconds + " s) kept";
}

}  // namespace

std::string RecordingVerdict::summary() const {
  switch (end) {
    case RecordingEnd::Condition:
      return good ? "recorded: " + Kept(*this)
                  : failedCall + " failed with status " + std::to_string(status) +
                        " at the end of the recording; " + Kept(*this);
    case RecordingEnd::Stopped:
      return "stopped: " + Kept(*this);
    case RecordingEnd::FailedCall:
      return status == 0
                 ? "the board ended the acquisition by itself (" + failedCall + "): " + Kept(*this)
                 : failedCall + " failed with status " + std::to_string(status) + ": " +
                       Kept(*this);
    case RecordingEnd::Overrun:
      return "overrun: the board came round to a half that was not yet copied out (" + failedCall +
             ", status " + std::to_string(status) + "): " + Kept(*this);
    case RecordingEnd::SinkFailed:
      return sinkError + ": " + Kept(*this);
  }
  return Kept(*this);
}

}  // namespace kx
