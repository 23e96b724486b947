#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/traces.h"

namespace kx::wb {

// The channels as the command line's CSV has them: a heading "time" and the channels'
// keys, then one row per scan, its time that of the scan's first conversion.
std::string ChannelsCsv(const std::vector<Trace>& channels);

// Writes the CSV so that a failure leaves any earlier file whole. Raises 75 naming the file.
void ExportCsv(const std::filesystem::path& file, const std::vector<Trace>& channels);

}  // namespace kx::wb
