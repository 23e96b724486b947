#pragma once

#include <filesystem>

#include "automation/dispatch.h"
#include "data/channel_table.h"

namespace kx::wb {

// The settings that head an export, by property name.
inline constexpr const char* kExportedSettings[] = {
    "ActiveDevice", "IOFunction",    "IOType",         "ChannelString", "Rate",
    "NumSamples",   "NumIterations", "WaitForTrigger", "TriggerType",   "TriggerSource",
    "TriggerEdge",  "TriggerLevel",  "ShowErrors"};

// The grid as CSV text: one "Setting,Value" row per setting of the control, an empty row,
// then the grid's headings naming the columns and one row per channel, its key first.
// Numbers use a decimal point whatever the user's locale, so that the comma only ever
// separates fields; fields with a comma, quote or line break are quoted.
std::string GridCsv(Dispatch& control, const ChannelTable& grid);

// Writes the CSV so that a failure leaves any earlier file whole. Raises 75 naming the file.
void ExportCsv(const std::filesystem::path& file, Dispatch& control, const ChannelTable& grid);

}  // namespace kx::wb
