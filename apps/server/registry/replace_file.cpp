/*
 * Swaps a file's content by way of a temporary in the same directory, or unlinks the file, and
 * syncs the directory after either. One guard object holds the temporary's descriptor and name
 * from its creation on, so a failure, raised as an exception, cleans up as it unwinds. The order
 * of mode, bytes, sync, close and rename matters: the rename makes the new content visible, so all
 * of it must be on disk by then.
 */
#include "registry/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "automation/error.h"

namespace kx::server {

namespace fs = std::filesystem;

namespace {

constexpr int32_t kFileAccess = 75;
constexpr int kTemporaryAttempts = 100;

[[noreturn]] void Failed(const fs::path& file, const std::string& what, int error) {
  Raise(kFileAccess, file.string() + ": cannot " + what + " (" + std::strerror(error) + ")");
}

// Closes on every path out; the temporary is removed unless it was renamed into place.
struct Temporary {
  fs::path path;
  int fd = -1;
  bool placed = false;
  ~Temporary() {
    if (fd >= 0) ::close(fd);
    if (!placed && !path.empty()) ::unlink(path.c_str());
  }
};

fs::path Directory(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Works from the outermost part inwards: a/b/c makes a, then a/b, then a/b/c. EEXIST is the usual
// answer for the parts already there.
void MakeDirectories(const fs::path& dir) {
  fs::path partial;
  for (const fs::path& part : dir) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) Failed(partial, "be made", errno);
  }
}

void SyncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Failed(dir, "be synced", errno);
  const int synced = ::fsync(fd);
  // Kept before close, which may set errno itself.
  const int error = errno;
  ::close(fd);
  if (synced != 0) Failed(dir, "be synced", error);
}

void OpenUnique(const fs::path& file, Temporary& temp) {
  std::random_device seed;
  std::mt19937_64 names(seed());
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    std::string name = ".";
    name.append(file.filename().string()).append(".tmp-").append(std::to_string(::getpid()));
    name.append("-").append(std::to_string(names()));
    const fs::path candidate = Directory(file) / name;
    const int fd =
        ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temp.path = candidate;
      temp.fd = fd;
      return;
    }
    // O_EXCL reports a taken name as EEXIST, the one failure that another random name can cure.
    if (errno != EEXIST) Failed(file, "be written", errno);
  }
  Failed(file, "be written", EEXIST);
}

void WriteAll(const fs::path& file, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Failed(file, "be written", errno);
    // write may take only part of the bytes, so the loop goes on with the rest.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

void ReplaceFile(const fs::path& file, std::string_view bytes) {
  MakeDirectories(Directory(file));
  Temporary temp;
  OpenUnique(file, temp);
  struct stat existing {};
  // Done before any byte is written, so the content is not exposed under a wider mode than the old
  // file had. If stat fails, as for a new file, the mode from open and the umask stays.
  if (::stat(file.c_str(), &existing) == 0 && ::fchmod(temp.fd, existing.st_mode & 07777) != 0) {
    Failed(file, "keep its permissions", errno);
  }
  WriteAll(file, temp.fd, bytes);
  if (::fsync(temp.fd) != 0) Failed(file, "be written", errno);
  const int closed = ::close(temp.fd);
  // Cleared before the result is checked, or the destructor would close the same number again.
  temp.fd = -1;
  if (closed != 0) Failed(file, "be written", errno);
  if (::rename(temp.path.c_str(), file.c_str()) != 0) Failed(file, "be replaced", errno);
  temp.placed = true;
  SyncDirectory(Directory(file));
}

void RemoveFile(const fs::path& file) {
  if (::unlink(file.c_str()) != 0) {
    if (errno == ENOENT) return;
    Failed(file, "be removed", errno);
  }
  SyncDirectory(Directory(file));
}

}  // namespace kx::server
