#include <string>
#include <utility>
#include <vector>

#include "automation/error.h"
#include "core/analog_io.h"
#include "devices/lookup_device_type.h"

namespace kx {

namespace {

constexpr int16_t kFirstDeviceNumber = 1;
constexpr int16_t kLastDeviceNumber = 16;
constexpr int32_t kNoAnswer = -2;     // the driver leaves this when it knows no board
constexpr int32_t kNotNational = -1;  // a board of another maker

struct Answer {
  int16_t number;
  int32_t code;
};

// Every device number whose driver call succeeded with a type code above -2, ascending.
// A number that answers and is already a key of the collection ends the query with the
// duplicate-key error, as adding it would.
std::vector<Answer> AskDriver(Driver& driver, const Collection& devices) {
  std::vector<Answer> answers;
  for (int16_t n = kFirstDeviceNumber; n <= kLastDeviceNumber; ++n) {
    int32_t code = kNoAnswer;
    const int16_t status = driver.Get_DAQ_Device_Info(n, kInfoDeviceTypeCode, code);
    if (status != 0 || code <= kNoAnswer) continue;
    if (devices.Contains(std::to_string(n))) Raise(err::DuplicateKey);
    answers.push_back({n, code});
  }
  return answers;
}

std::shared_ptr<KestrixDAQDevice> Describe(const Answer& a) {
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

}  // namespace

int32_t AnalogIO::QueryDevices() {
  const std::shared_ptr<Collection> devices = InstalledDevices();
  // A repeated query meets a key it added before. The records are added only once every
  // number has answered, so the collection stays exactly as it was even when a board
  // appeared at a lower number in the meantime.
  const std::vector<Answer> answers = AskDriver(site_.driver(), *devices);
  for (const Answer& a : answers) devices->Add(Describe(a), std::to_string(a.number));
  return answers.empty() ? -1 : 0;
}

}  // namespace kx
