/*
 * Turns the driver's answers into device records in two steps. AskDevices only gathers number and
 * code pairs and leaves the collection untouched; DescribeDevice then builds the record for one
 * pair.
 */
#include "devices/device_answers.h"

#include <string>

#include "automation/error.h"
#include "devices/lookup_device_type.h"

namespace kx {

namespace {

constexpr int16_t kFirstDeviceNumber = 1;
constexpr int16_t kLastDeviceNumber = 16;
constexpr int32_t kNoAnswer = -2;     // the driver leaves this when it knows no board
constexpr int32_t kNotNational = -1;  // a board of another maker

}  // namespace

std::vector<DeviceAnswer> AskDevices(const AskTypeCode& ask, const Collection& devices) {
  std::vector<DeviceAnswer> answers;
  for (int16_t n = kFirstDeviceNumber; n <= kLastDeviceNumber; ++n) {
    int32_t code = kNoAnswer;
    const int16_t status = ask(n, code);
    // A query may succeed and write nothing: the code is then still -2 and the number is skipped.
    // A code of -1 passes and later becomes an unsupported record.
    if (status != 0 || code <= kNoAnswer) continue;
    if (devices.Contains(std::to_string(n))) Raise(err::DuplicateKey);
    answers.push_back({n, code});
  }
  return answers;
}

std::shared_ptr<KestrixDAQDevice> DescribeDevice(const DeviceAnswer& a) {
  auto record = std::make_shared<KestrixDAQDevice>();
  record->Number = a.number;
  if (a.code == kNotNational) {
    record->Supported = VBool{kFalse};
    return record;
  }
  record->DevTypeCode = a.code;
  record->Supported = VBool{kTrue};
  if (LookupDeviceType(*record, a.code) < 0) record->Supported = VBool{kFalse};
  return record;
}

}  // namespace kx
