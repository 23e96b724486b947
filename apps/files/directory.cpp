/*
 * Makes, syncs and removes entries of the file system through POSIX calls. RemoveFile unlinks
 * first and then syncs the parent directory, turning a failure of either step into kFileAccess.
 */
#include "files/directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "automation/error.h"
#include "files/replace_file.h"

namespace kx::files {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Failed(const fs::path& path, const char* what, int error) {
  Raise(kFileAccess, path.string() + ": cannot be " + what + " (" + std::strerror(error) + ")");
}

}  // namespace

fs::path DirectoryOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

void MakePrivateDirectories(const fs::path& dir) {
  fs::path partial;
  // Walks from the outermost part inwards: a/b/c tries a, then a/b, then a/b/c. Existing
  // directories answer EEXIST and keep their permissions.
  for (const fs::path& part : dir) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) Failed(partial, "made", errno);
  }
}

void SyncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw std::system_error(errno, std::generic_category());
  const int synced = ::fsync(fd);
  // Closing may change errno, so the result of fsync is saved first.
  const int error = errno;
  ::close(fd);
  if (synced != 0) throw std::system_error(error, std::generic_category());
}

void RemoveFile(const fs::path& file) {
  if (::unlink(file.c_str()) != 0) {
    // Nothing was removed, so there is no change to sync.
    if (errno == ENOENT) return;
    Failed(file, "removed", errno);
  }
  try {
    SyncDirectory(DirectoryOf(file));
  } catch (const std::system_error& e) {
    Failed(file, "removed", e.code().value());
  }
}

}  // namespace kx::files
