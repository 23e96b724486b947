#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "automation/collection.h"
#include "devices/records.h"

namespace kx {

// One device number that answered the device-type query, with its type code.
struct DeviceAnswer {
  int16_t number;
  int32_t code;
};

// Asks the driver for the type code of one device number: its status, and the code it
// wrote (left as it was when it wrote none).
using AskTypeCode = std::function<int16_t(int16_t device, int32_t& code)>;

// Every device number from 1 to 16 whose query succeeded with a type code above -2,
// ascending. A number that answers and is already a key of `devices` ends the query
// with the duplicate-key error, as adding it would.
std::vector<DeviceAnswer> AskDevices(const AskTypeCode& ask, const Collection& devices);

// The record of a board that answered, described from the catalog; a board of another
// maker, or of a code the catalog cannot describe, is not supported.
std::shared_ptr<KestrixDAQDevice> DescribeDevice(const DeviceAnswer& answer);

}  // namespace kx
