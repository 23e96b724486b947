#pragma once

#include <filesystem>
#include <string_view>

namespace kx::wb {

// Writes a file the workbench keeps for its user (an export, the board's configuration,
// the recent-files list) through the project's atomic writer: a failure at any point
// leaves the previous file whole. Folders missing on the way are made, readable by the
// user only (a new account has no ~/.config/kestrix yet). Raises 75 naming the file, or
// the folder, and the cause.
void WriteUserFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace kx::wb
