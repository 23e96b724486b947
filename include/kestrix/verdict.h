#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrix {

// A board call of the run that returned a status other than 0.
struct FailedCall {
  std::string call;     // the driver operation, e.g. "DAQ_Start"
  int16_t status = 0;   // the driver's status
  std::string message;  // the driver's message for it
};

// Where the stop of a run came from.
enum class StopFrom { Nowhere, Face, Interrupt, Host };

// How a run ended. It is good only when every board call succeeded, it was not stopped,
// the control found no fault and every sample it was to acquire came from the board;
// whether the control shows driver errors (ShowErrors) has no part in it.
struct Verdict {
  bool good = false;
  std::string reason;  // why it is not good, in a line for the user; "" when good
  std::vector<FailedCall> failedCalls;
  StopFrom stopped = StopFrom::Nowhere;
  int64_t samples = 0;    // the samples the run was to acquire
  int64_t unvouched = 0;  // of those, the ones no successful board call delivered
  std::string status;     // the control's status line as the run left it
};

}  // namespace kestrix
