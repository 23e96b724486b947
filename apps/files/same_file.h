#pragma once

#include <filesystem>

namespace kx::files {

// Whether two paths name the same file: the same place once links and "." or ".." are
// resolved (for a file that is not there yet, its folder's place and its name), or one
// file under two names (a hard link).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace kx::files
