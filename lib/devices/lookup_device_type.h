#pragma once

#include <cstdint>

#include "devices/records.h"

namespace kx {

// Describes a board from the catalog: writes the default profile into the record, then
// the row of the code (name and capabilities), or the unknown-device name for a code of 0
// or more without a row. A code below -1 leaves DevType as it was. Number, DevTypeCode,
// AIMode, ChannelString and Supported are never touched.
//
// Returns 0 when the record was filled and -1 when storing a field failed. Storing into
// the plain fields of this record cannot fail, so -1 is never produced here; callers
// still treat a negative result as a failed lookup.
int32_t LookupDeviceType(KestrixDAQDevice& record, int32_t code);

}  // namespace kx
