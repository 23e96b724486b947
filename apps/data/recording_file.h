#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace kx::data {

// The file a recording writes, in place rather than through a temporary renamed at the
// end, so that a recording cut short (a crash, a full disk, a kill) keeps what it had
// synced:
// - FILE must not exist, unless `replace`; it is created exclusively and never through a
//   link (a link in its place is refused, not followed);
// - with `replace`, the new file is made beside FILE under a name of its own and renamed
//   over it at the first sync after a block was written, so the old file is kept until
//   the recording has something to put in its place; a recording that kept nothing
//   leaves the old file as it was;
// - the writers sync it at least once a second (syncDue) and at the end.
// Failures raise "Path/File access error" (75): "FILE: cannot be recorded (why)".
class RecordingFile {
 public:
  RecordingFile(std::filesystem::path file, bool replace);
  // A file that never got its first block is removed: a recording that kept nothing
  // leaves nothing behind (and, when replacing, the old file whole).
  ~RecordingFile();
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;

  const std::filesystem::path& path() const { return file_; }
  int fd() const { return fd_; }
  // A name of the open file for libraries that open files by name (HDF5): it leads to
  // this very file, whatever happens to the names in its folder meanwhile.
  std::string openName() const;

  // Writes all of `bytes` at the file's end. A write that fails cuts the file back to
  // the last mark, so that it never ends in a part of a block.
  void write(std::string_view bytes);
  // What is written so far is whole: a failure later keeps it.
  void mark() { marked_ = size_; }
  // The bytes the file holds.
  uint64_t size() const;
  // Whether the file is to be synced: no block kept yet, or a second since the last sync.
  bool syncDue() const;
  // Syncs what was written; `kept` says the file now holds at least one block, so that a
  // replacing recording may take the old file's name. The first sync of a kept block
  // is made here; later ones on a thread of the file's own, so that a disk slow to sync
  // does not hold up a board that keeps converting (a failure shows at the next call).
  void sync(bool kept);
  // The end: a final sync and the close. A file that holds no block is removed.
  void close(bool kept);

  // Raises the file's access error with `why`.
  [[noreturn]] void failed(const std::string& why) const;

 private:
  void removeUnkept() noexcept;
  void syncNow(bool kept);
  void syncInBackground();
  void stopSyncing() noexcept;
  void syncLoop();

  std::filesystem::path file_;
  std::filesystem::path written_;  // FILE, or the new file beside it until it is renamed
  int fd_ = -1;
  bool named_ = false;  // the written file has FILE's name
  bool kept_ = false;   // a block has been synced
  uint64_t size_ = 0;   // written by write()
  uint64_t marked_ = 0;
  std::chrono::steady_clock::time_point lastSync_;
  // The background sync: asked for by `wanted_`, its failure's errno in `syncError_`.
  std::mutex mutex_;
  std::condition_variable asked_;
  bool wanted_ = false;
  bool stopping_ = false;
  int syncError_ = 0;
  std::thread syncer_;
};

}  // namespace kx::data
