#pragma once

#include "automation/dispatch.h"
#include "devices/record_identifiers.h"

namespace kx {

// The library's and classes' fixed identifiers (the record classes' with their records).
// Host documents store them: they never change.
inline constexpr Guid kLibraryId = "{6B1E43A0-52C7-4E8B-9F0D-3A8C21D4E701}";
inline constexpr Guid kAnalogIOClassId = "{6B1E43A1-52C7-4E8B-9F0D-3A8C21D4E701}";
inline constexpr Guid kAnalogIOInterfaceId = "{6B1E43A2-52C7-4E8B-9F0D-3A8C21D4E701}";
inline constexpr Guid kAnalogIOEventsId = "{6B1E43A3-52C7-4E8B-9F0D-3A8C21D4E701}";
inline constexpr Guid kGeneralPageClassId = "{6B1E43A4-52C7-4E8B-9F0D-3A8C21D4E701}";
inline constexpr Guid kTriggersPageClassId = "{6B1E43A5-52C7-4E8B-9F0D-3A8C21D4E701}";

inline constexpr std::string_view kLibraryName = "KestrixDAQ";
inline constexpr std::string_view kLibraryHelpString = "Kestrix DAQ Control";
inline constexpr std::string_view kLibraryHelpFile = "KestrixDAQHelp.chm";

}  // namespace kx
