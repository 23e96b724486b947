#pragma once

#include "automation/dispatch.h"

namespace kx {

// The library's and classes' fixed identifiers. Host documents store them: they never
// change.
inline constexpr Guid kLibraryId = "{6B1E43A0-52C7-4E8B-9F0D-3A8C21D4E701}";
inline constexpr Guid kAnalogIOClassId = "{6B1E43A1-52C7-4E8B-9F0D-3A8C21D4E701}";
inline constexpr Guid kAnalogIOInterfaceId = "{6B1E43A2-52C7-4E8B-9F0D-3A8C21D4E701}";
inline constexpr Guid kAnalogIOEventsId = "{6B1E43A3-52C7-4E8B-9F0D-3A8C21D4E701}";
inline constexpr Guid kDeviceClassId = "{6AF9F6D6-2FE4-49E4-85CD-86D67DA99DB1}";
inline constexpr Guid kDeviceInterfaceId = "{6AF9F6D7-2FE4-49E4-85CD-86D67DA99DB1}";
inline constexpr Guid kChannelClassId = "{F5C69477-EBAF-49A8-A416-3F4CA2003A63}";
inline constexpr Guid kChannelInterfaceId = "{F5C69478-EBAF-49A8-A416-3F4CA2003A63}";
inline constexpr Guid kGeneralPageClassId = "{6B1E43A4-52C7-4E8B-9F0D-3A8C21D4E701}";
inline constexpr Guid kTriggersPageClassId = "{6B1E43A5-52C7-4E8B-9F0D-3A8C21D4E701}";

inline constexpr std::string_view kLibraryName = "KestrixDAQ";
inline constexpr std::string_view kLibraryHelpString = "Kestrix DAQ Control";
inline constexpr std::string_view kLibraryHelpFile = "KestrixDAQHelp.chm";

}  // namespace kx
