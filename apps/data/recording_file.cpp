#include "data/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "automation/error.h"
#include "files/directory.h"
#include "files/random_suffix.h"
#include "files/replace_file.h"

namespace kx::data {

namespace fs = std::filesystem;

namespace {

constexpr auto kSyncInterval = std::chrono::seconds(1);
constexpr int kNameAttempts = 100;
constexpr int kCreateFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

std::string Why(int error) { return std::strerror(error); }

}  // namespace

RecordingFile::RecordingFile(fs::path file, bool replace) : file_(std::move(file)) {
  struct stat status {};
  const bool exists = ::lstat(file_.c_str(), &status) == 0;
  if (exists && !replace) failed("it exists; a recording replaces a file only when asked to");
  if (exists && !S_ISREG(status.st_mode)) failed("not a file");
  if (!exists) {
    fd_ = ::open(file_.c_str(), kCreateFlags, 0666);
    if (fd_ < 0) failed(Why(errno));
    written_ = file_;
    named_ = true;
  } else {
    for (int attempt = 0; attempt < kNameAttempts && fd_ < 0; ++attempt) {
      // Appended piece by piece: GCC 12's -O3 mistakes a concatenation that starts with a
      // literal for an overlapping copy (-Wrestrict).
      std::string name = ".";
      name += file_.filename().string();
      name += ".recording-";
      name += files::RandomSuffix();
      written_ = files::DirectoryOf(file_) / name;
      fd_ = ::open(written_.c_str(), kCreateFlags, 0666);
      if (fd_ < 0 && errno != EEXIST) failed(Why(errno));
    }
    if (fd_ < 0) failed(Why(EEXIST));
  }
  lastSync_ = std::chrono::steady_clock::now();
}

RecordingFile::~RecordingFile() {
  stopSyncing();
  if (fd_ >= 0) ::close(fd_);
  removeUnkept();
}

void RecordingFile::removeUnkept() noexcept {
  if (!kept_ && !written_.empty()) ::unlink(written_.c_str());
  written_.clear();
}

std::string RecordingFile::openName() const { return "/proc/self/fd/" + std::to_string(fd_); }

void RecordingFile::failed(const std::string& why) const {
  Raise(files::kFileAccess, file_.string() + ": cannot be recorded (" + why + ")");
}

void RecordingFile::write(std::string_view bytes) {
  try {
    files::WriteAll(fd_, bytes);
    size_ += bytes.size();
  } catch (const std::system_error& e) {
    if (::ftruncate(fd_, static_cast<off_t>(marked_)) == 0) size_ = marked_;
    failed(e.code().message());
  }
}

uint64_t RecordingFile::size() const {
  struct stat status {};
  return ::fstat(fd_, &status) == 0 ? static_cast<uint64_t>(status.st_size) : size_;
}

// The first block is synced at once: a replacing recording then takes the old name.
bool RecordingFile::syncDue() const {
  return !kept_ || std::chrono::steady_clock::now() - lastSync_ >= kSyncInterval;
}

void RecordingFile::sync(bool kept) {
  if (kept && kept_) return syncInBackground();
  syncNow(kept);
}

void RecordingFile::syncNow(bool kept) {
  if (::fdatasync(fd_) != 0) failed(Why(errno));
  lastSync_ = std::chrono::steady_clock::now();
  if (!kept) return;
  if (!named_) {
    if (::rename(written_.c_str(), file_.c_str()) != 0) failed(Why(errno));
    written_ = file_;
    named_ = true;
  }
  if (!kept_) {
    // The first block's file keeps its name after a crash.
    try {
      files::SyncDirectory(files::DirectoryOf(file_));
    } catch (const std::system_error& e) {
      failed(e.code().message());
    }
  }
  kept_ = true;
}

void RecordingFile::syncInBackground() {
  lastSync_ = std::chrono::steady_clock::now();
  std::unique_lock lock(mutex_);
  if (syncError_ != 0) failed(Why(syncError_));
  if (!syncer_.joinable()) syncer_ = std::thread([this] { syncLoop(); });
  wanted_ = true;
  asked_.notify_one();
}

void RecordingFile::syncLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    asked_.wait(lock, [this] { return wanted_ || stopping_; });
    if (!wanted_) return;
    wanted_ = false;
    lock.unlock();
    const int error = ::fdatasync(fd_) == 0 ? 0 : errno;
    lock.lock();
    if (error != 0 && syncError_ == 0) syncError_ = error;
  }
}

void RecordingFile::stopSyncing() noexcept {
  if (!syncer_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    wanted_ = false;
  }
  asked_.notify_one();
  syncer_.join();
}

void RecordingFile::close(bool kept) {
  if (fd_ < 0) return;
  stopSyncing();
  if (kept) syncNow(true);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && kept) failed(Why(errno));
  removeUnkept();
  // A sync that failed on the way is told, though the last one may have made up for it.
  if (syncError_ != 0) failed(Why(syncError_));
}

}  // namespace kx::data
