#pragma once

#include <filesystem>

namespace kx::files {

// An exclusive advisory lock (flock) that a writer holds for a read-modify-write of a
// file, so that two writers at once do not lose each other's changes: the second waits
// until the first has written. Released when it goes.
class ExclusiveLock {
 public:
  // Locks the file LOCK beside what it guards, made (for the user alone, with its
  // folders) when it is not there.
  static ExclusiveLock OnFile(const std::filesystem::path& lock);
  // Locks the folder itself: nothing is made beside the files it holds.
  static ExclusiveLock OnFolder(const std::filesystem::path& folder);

  ~ExclusiveLock();
  ExclusiveLock(ExclusiveLock&& other) noexcept;
  ExclusiveLock& operator=(ExclusiveLock&&) = delete;
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;

 private:
  explicit ExclusiveLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace kx::files
