#pragma once

#include <filesystem>
#include <string_view>

namespace kx::host {

// Writes a file for the user (a CSV table) so that a failure leaves no partial file and
// the previous one whole. Raises "Path/File access error" (75) naming the file.
void WriteOutputFile(const std::filesystem::path& file, std::string_view bytes);

// Raises as WriteOutputFile would when FILE plainly cannot be written (its directory, or
// the nearest one that is there, is no directory or not writable), so that a command
// finds out before it acquires what it would then lose.
void CheckOutputFile(const std::filesystem::path& file);

}  // namespace kx::host
