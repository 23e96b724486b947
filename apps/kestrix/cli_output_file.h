#pragma once

#include <filesystem>
#include <string_view>

namespace kx::host {

// Writes a file for the user (a CSV table) so that a failure leaves no partial file and
// the previous one whole. Raises "Path/File access error" (75) naming the file.
void WriteOutputFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace kx::host
