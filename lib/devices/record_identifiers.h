#pragma once

#include "automation/dispatch.h"

namespace kx {

// The record classes' fixed identifiers; core/identifiers.h gathers them with the
// control's. Host documents store them: they never change.
inline constexpr Guid kDeviceClassId = "{6AF9F6D6-2FE4-49E4-85CD-86D67DA99DB1}";
inline constexpr Guid kDeviceInterfaceId = "{6AF9F6D7-2FE4-49E4-85CD-86D67DA99DB1}";
inline constexpr Guid kChannelClassId = "{F5C69477-EBAF-49A8-A416-3F4CA2003A63}";
inline constexpr Guid kChannelInterfaceId = "{F5C69478-EBAF-49A8-A416-3F4CA2003A63}";

}  // namespace kx
