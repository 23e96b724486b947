#include "files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "automation/error.h"
#include "files/directory.h"

namespace kx::files {

namespace fs = std::filesystem;

namespace {

// As many symbolic links as the system itself follows in one path.
constexpr int kMostLinks = 40;
// Attempts at a temporary name that no file has yet.
constexpr int kTemporaryNameAttempts = 100;

[[noreturn]] void SystemFailed() { throw std::system_error(errno, std::generic_category()); }

// An open file, closed on every path out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  // Closes it now, reporting the failure that a late write may show only here.
  void close() {
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) SystemFailed();
  }

 private:
  int fd_;
};

// The file that is replaced: FILE, or the file its symbolic links lead to, so that the
// link stays and its target receives the bytes.
fs::path Target(const fs::path& file) {
  fs::path target = file;
  for (int links = 0; links <= kMostLinks; ++links) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) throw std::system_error(ec);
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  throw std::system_error(ELOOP, std::generic_category());
}

// The permissions of the file that is replaced, or nothing when there is none yet. A
// pipe, device or folder of that name is no file of the user's: it is refused, never
// replaced.
std::optional<mode_t> PermissionsOf(const fs::path& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) {
    if (errno == ENOENT) return std::nullopt;
    SystemFailed();
  }
  if (!S_ISREG(status.st_mode)) throw std::runtime_error("not a file");
  return status.st_mode & 07777;
}

std::string RandomSuffix() {
  static std::mt19937_64 generator{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  std::string suffix;
  for (int i = 0; i < 8; ++i) suffix += kLetters[pick(generator)];
  return suffix;
}

// A new file beside the target under a name that no file had: created here and now,
// never through a link, so that nothing that was there already is opened or removed.
struct Temporary {
  fs::path path;
  Descriptor fd;
};

Temporary CreateTemporary(const fs::path& target) {
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    std::string name = ".";
    name.append(target.filename().string()).append(".saving-").append(RandomSuffix());
    const fs::path path = DirectoryOf(target) / name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return Temporary{path, Descriptor(fd)};
    if (errno != EEXIST) SystemFailed();
  }
  throw std::system_error(EEXIST, std::generic_category());
}

// Writes the content into a temporary file and renames it over the target; the temporary
// file, which this call created, is removed on any failure before the rename.
void Replace(const fs::path& target, const FileProducer& produce) {
  const std::optional<mode_t> permissions = PermissionsOf(target);
  Temporary temp = CreateTemporary(target);
  try {
    if (permissions && ::fchmod(temp.fd.get(), *permissions) != 0) SystemFailed();
    produce(temp.fd.get());
    if (::fsync(temp.fd.get()) != 0) SystemFailed();
    temp.fd.close();
    if (::rename(temp.path.c_str(), target.c_str()) != 0) SystemFailed();
  } catch (...) {
    ::unlink(temp.path.c_str());
    throw;
  }
  SyncDirectory(DirectoryOf(target));
}

}  // namespace

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n >= 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (errno != EINTR) {
      SystemFailed();
    }
  }
}

void ReplaceFile(const fs::path& file, std::string_view bytes, const FileWriter& write) {
  ReplaceFileFrom(file, [&](int fd) { write(fd, bytes); });
}

void ReplaceFileFrom(const fs::path& file, const FileProducer& produce) {
  try {
    Replace(Target(file), produce);
  } catch (const std::exception& e) {
    Raise(kFileAccess, file.string() + ": cannot be saved (" + e.what() + ")");
  }
}

void KeepRunningPastFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kx::files
