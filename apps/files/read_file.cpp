/*
 * Reads a regular file whole into a string, turning system failures into automation errors that
 * name the file. ReadRegularFile opens first and then checks kind and size on the open descriptor,
 * so the checks concern the very file that ReadAll reads.
 */
#include "files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "automation/error.h"
#include "files/replace_file.h"

namespace kx::files {

namespace fs = std::filesystem;

namespace {

std::string Named(const fs::path& file, const std::string& problem) {
  return file.string() + ": " + problem;
}

[[noreturn]] void ReadFailed(const fs::path& file, int error) {
  Raise(kFileAccess, Named(file, std::string("cannot be read (") + std::strerror(error) + ")"));
}

// A file open for reading, closed on every path out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void TooLarge(const fs::path& file, uint64_t size) {
  Raise(err::OutOfMemory,
        Named(file, "is too large to read (" + std::to_string(size) + " bytes): Out of memory"));
}

// All the memory of the machine: a file larger than that cannot be read whole.
uint64_t MachineMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long size = ::sysconf(_SC_PAGESIZE);
  // When the system cannot tell, the largest value lets every size pass, and a failed allocation
  // is left to report the problem.
  if (pages <= 0 || size <= 0) return UINT64_MAX;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(size);
}

// The size only reserves memory; reading goes on until read returns 0, so a file that grows or
// shrinks meanwhile is taken as found. A read interrupted by a signal is repeated.
std::string ReadAll(const Descriptor& fd, const fs::path& file, size_t size) {
  std::string text;
  text.reserve(size);
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) return text;
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (errno != EINTR) {
      ReadFailed(file, errno);
    }
  }
}

}  // namespace

std::string ReadRegularFile(const fs::path& file) {
  // Not blocking, so that a pipe or device of that name is refused rather than waited on.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) {
    // A missing file has an error number of its own; other failures to open become kFileAccess
    // with the system's reason.
    if (errno == ENOENT) Raise(kFileNotFound, Named(file, "File not found"));
    ReadFailed(file, errno);
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) ReadFailed(file, errno);
  if (!S_ISREG(status.st_mode)) Raise(kFileAccess, Named(file, "not a file"));
  const auto size = static_cast<uint64_t>(status.st_size);
  if (size > MachineMemory()) TooLarge(file, size);
  try {
    // Both the reservation and later growth of the string can run out of memory, and either ends
    // in the handler below.
    return ReadAll(fd, file, static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    TooLarge(file, size);
  }
}

}  // namespace kx::files
