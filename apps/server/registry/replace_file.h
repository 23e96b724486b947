#pragma once

#include <filesystem>
#include <string_view>

namespace kx::server {

// Replaces FILE with BYTES so that a failure at any point leaves the previous file
// whole: the bytes go to a unique temporary beside FILE, created exclusively and without
// following links, given FILE's permissions when it exists, synced, then renamed over
// FILE; the directory is synced last. Missing directories are made, readable by the
// user only. Raises "Path/File access error" (75) naming the file and the cause.
void ReplaceFile(const std::filesystem::path& file, std::string_view bytes);

// Removes FILE, durably; a file that is already gone is not an error. Raises 75.
void RemoveFile(const std::filesystem::path& file);

}  // namespace kx::server
