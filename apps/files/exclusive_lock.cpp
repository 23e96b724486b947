#include "files/exclusive_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "automation/error.h"
#include "files/directory.h"
#include "files/replace_file.h"

namespace kx::files {

namespace fs = std::filesystem;

namespace {

// Waits for the lock on the open file `fd` of PATH; raises kFileAccess when it cannot be
// opened or locked.
int Locked(int fd, const fs::path& path) {
  int error = errno;
  if (fd >= 0) {
    int status = 0;
    do {
      status = ::flock(fd, LOCK_EX);
    } while (status != 0 && errno == EINTR);
    if (status == 0) return fd;
    error = errno;
    ::close(fd);
  }
  Raise(kFileAccess, path.string() + ": cannot be locked (" + std::strerror(error) + ")");
}

}  // namespace

ExclusiveLock ExclusiveLock::OnFile(const fs::path& lock) {
  MakePrivateDirectories(DirectoryOf(lock));
  return ExclusiveLock(
      Locked(::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600), lock));
}

ExclusiveLock ExclusiveLock::OnFolder(const fs::path& folder) {
  return ExclusiveLock(Locked(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), folder));
}

ExclusiveLock::~ExclusiveLock() {
  if (fd_ >= 0) ::close(fd_);
}

ExclusiveLock::ExclusiveLock(ExclusiveLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

}  // namespace kx::files
