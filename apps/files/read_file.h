#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace kx::files {

// The automation error for a file that is not there.
inline constexpr int32_t kFileNotFound = 53;

// Reads the regular file FILE whole. Raises kFileNotFound ("FILE: File not found") when
// there is no such file, and kFileAccess with what the system said when it cannot be read;
// a pipe, device or directory of that name is refused ("FILE: not a file") rather than
// waited on or read without end.
std::string ReadRegularFile(const std::filesystem::path& file);

}  // namespace kx::files
