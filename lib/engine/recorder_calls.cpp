#include "engine/recorder_calls.h"

namespace kx {

int16_t RecorderCalls::returned(const DriverCall& call, int16_t status) {
  if (status != 0 && !failed_) failed_ = RecorderFailure{std::string(call.name), status};
  return status;
}

}  // namespace kx
