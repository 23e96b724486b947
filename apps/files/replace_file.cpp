#include "files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "automation/error.h"
#include "files/directory.h"
#include "files/random_suffix.h"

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

// Whether the kernel's rule for links in shared folders lets this process follow the
// link: in a sticky folder that everyone may write (the system's temporary folder), only
// a link of this user's or of the folder's owner is followed, since anyone else may
// have planted it there to lead the write into a file of this user's.
bool MayFollow(const fs::path& link) {
  struct stat linkStatus {};
  struct stat folder {};
  if (::lstat(link.c_str(), &linkStatus) != 0) SystemFailed();
  if (::stat(DirectoryOf(link).c_str(), &folder) != 0) SystemFailed();
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folder.st_uid;
}

// The file that is replaced: FILE, or the file its symbolic links lead to, so that the
// link stays and its target receives the bytes. A link that MayFollow refuses is not
// followed, and the file is not written.
fs::path Target(const fs::path& file) {
  fs::path target = file;
  for (int links = 0; links <= kMostLinks; ++links) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
    if (!MayFollow(target)) {
      throw std::runtime_error(target.string() +
                               " is a link of another user's in a shared folder: not followed");
    }
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) throw std::system_error(ec);
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  throw std::system_error(ELOOP, std::generic_category());
}

// The file that is replaced, as it is now: its permissions and its owner, which the new
// file keeps.
struct Replaced {
  mode_t permissions = 0;
  uid_t owner = 0;
  gid_t group = 0;
};

// The file that is replaced, or nothing when there is none yet. A pipe, device or folder
// of that name is no file of the user's: it is refused, never replaced.
std::optional<Replaced> ReplacedFile(const fs::path& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) {
    if (errno == ENOENT) return std::nullopt;
    SystemFailed();
  }
  if (!S_ISREG(status.st_mode)) throw std::runtime_error("not a file");
  return Replaced{static_cast<mode_t>(status.st_mode & 07777), status.st_uid, status.st_gid};
}

// The new file takes the old one's owner and group, so that an administrator who edits
// a user's file leaves it the user's. Only a process that may give files away does so;
// anyone else writes the file as their own, as every editor does, and keeps the group
// where the system lets them (a group they belong to).
void KeepOwner(int fd, const Replaced& old) {
  if (old.owner == ::geteuid() && old.group == ::getegid()) return;
  if (::fchown(fd, old.owner, old.group) == 0) return;
  if (errno != EPERM) SystemFailed();
  if (::geteuid() == 0) SystemFailed();
  if (::fchown(fd, static_cast<uid_t>(-1), old.group) != 0 && errno != EPERM) SystemFailed();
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

// The temporary being written, for a signal that ends the process meanwhile.
char pendingTemporary[PATH_MAX] = {};
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Removes the temporary and ends the process as the signal would have.
void RemovePendingAndEnd(int signal) {
  if (pendingTemporary[0] != '\0') ::unlink(pendingTemporary);
  std::signal(signal, SIG_DFL);
  ::raise(signal);
}

// While it lives, a SIGINT, SIGTERM or SIGHUP that would end the process first removes the
// temporary. A signal that the process handles itself (Ctrl-C as a stop) or ignores is
// left as it is: the process goes on, and so does the write.
class RemovedOnSignal {
 public:
  explicit RemovedOnSignal(const fs::path& temporary) {
    const std::string& name = temporary.native();
    if (name.size() >= sizeof pendingTemporary) return;
    name.copy(pendingTemporary, name.size());
    pendingTemporary[name.size()] = '\0';
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
      struct sigaction ending {};
      ending.sa_handler = RemovePendingAndEnd;
      sigemptyset(&ending.sa_mask);
      if (::sigaction(kEndingSignals[i], nullptr, &previous_[i]) == 0 &&
          previous_[i].sa_handler == SIG_DFL && (previous_[i].sa_flags & SA_SIGINFO) == 0) {
        installed_[i] = ::sigaction(kEndingSignals[i], &ending, nullptr) == 0;
      }
    }
  }
  ~RemovedOnSignal() {
    for (size_t i = 0; i < std::size(kEndingSignals); ++i)
      if (installed_[i]) ::sigaction(kEndingSignals[i], &previous_[i], nullptr);
    pendingTemporary[0] = '\0';
  }
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

 private:
  struct sigaction previous_[std::size(kEndingSignals)] = {};
  bool installed_[std::size(kEndingSignals)] = {};
};

// Writes the content into a temporary file and renames it over the target; the temporary
// file, which this call created, is removed on any failure before the rename, and on a
// signal that ends the process.
void Replace(const fs::path& target, const FileProducer& produce) {
  const std::optional<Replaced> old = ReplacedFile(target);
  Temporary temp = CreateTemporary(target);
  const RemovedOnSignal removed(temp.path);
  try {
    if (old) {
      KeepOwner(temp.fd.get(), *old);
      // After the owner: a change of owner clears the set-user and set-group bits.
      if (::fchmod(temp.fd.get(), old->permissions) != 0) SystemFailed();
    }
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

void CheckReplaceable(const fs::path& file) {
  try {
    const fs::path target = Target(file);
    ReplacedFile(target);
    Temporary probe = CreateTemporary(target);
    probe.fd.close();
    if (::unlink(probe.path.c_str()) != 0) SystemFailed();
  } catch (const std::exception& e) {
    Raise(kFileAccess, file.string() + ": cannot be saved (" + e.what() + ")");
  }
}

void KeepRunningPastFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kx::files
