#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kx::files {

// The automation error for a file that is not there.
inline constexpr int32_t kFileNotFound = 53;

// Reads the regular file FILE whole. Raises kFileNotFound ("FILE: File not found") when
// there is no such file, and kFileAccess with what the system said when it cannot be read;
// a pipe, device or directory of that name is refused ("FILE: not a file") rather than
// waited on or read without end. A file larger than the machine's memory, or one that
// memory cannot hold when it is read, raises "Out of memory" (7) naming it and its size.
std::string ReadRegularFile(const std::filesystem::path& file);

// The mark that some editors put before a UTF-8 text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text without a byte-order mark before it.
inline std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

}  // namespace kx::files
