#include "cli/cli_output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "automation/error.h"
#include "files/replace_file.h"
#include "host/document.h"

namespace kx::host {

// Checked before the run, so that data is never lost to a target that was never going
// to take it: a folder, pipe or device in the file's place, or a folder that cannot be
// written.
void CheckOutputFile(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status target = fs::status(file, ec);
  if (fs::exists(target) && !fs::is_regular_file(target)) {
    Raise(kFileAccess, file.string() + ": cannot be written (not a file)");
  }
  fs::path dir = file.parent_path();
  while (!dir.empty() && dir != dir.root_path() && !fs::exists(fs::symlink_status(dir, ec)))
    dir = dir.parent_path();
  if (dir.empty()) dir = ".";
  int error = 0;
  if (!fs::is_directory(dir, ec)) {
    error = ENOTDIR;
  } else if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    error = errno;
  }
  if (error != 0) {
    Raise(kFileAccess, file.string() + ": cannot be written (" + std::strerror(error) + ")");
  }
}

}  // namespace kx::host
