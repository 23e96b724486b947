#pragma once

#include <zip.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kx::data {

// An archive that grows in place in an open file, through libzip: each close of the
// archive keeps the members that did not change where they are and writes only what
// follows the first change (new members, the central directory), as libzip does on file
// systems that clone; the file is synced at each close. A close that fails puts back the
// bytes it overwrote, so the archive stays as it was at the close before.
class ZipInPlace {
 public:
  explicit ZipInPlace(int fd);
  ~ZipInPlace();
  ZipInPlace(const ZipInPlace&) = delete;
  ZipInPlace& operator=(const ZipInPlace&) = delete;

  // The archive as the file holds it now (none yet: an empty one), to change and close
  // with Close. Throws std::runtime_error.
  zip_t* open();
  // Writes the changes and syncs; throws std::runtime_error saying what failed, after
  // which the file holds the archive of the last close that succeeded.
  void close(zip_t* archive);

 private:
  static zip_int64_t Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t cmd);
  zip_int64_t answer(void* data, zip_uint64_t length, zip_source_cmd_t cmd);
  zip_int64_t failed(int zipError);
  zip_int64_t read(void* data, zip_uint64_t length);
  zip_int64_t write(const void* data, zip_uint64_t length);
  zip_int64_t beginWrite(zip_uint64_t keep);
  zip_int64_t commit();
  zip_int64_t rollback();

  int fd_;
  zip_source_t* source_ = nullptr;
  zip_error_t error_{};
  uint64_t size_ = 0;  // the archive's bytes as the last commit left them
  uint64_t readAt_ = 0;
  uint64_t writeAt_ = 0;
  uint64_t writeEnd_ = 0;
  bool writing_ = false;           // between the start of a close's write and its end
  uint64_t keptPart_ = 0;          // the bytes before the first change
  std::vector<char> overwritten_;  // what followed them: read meanwhile, put back on failure
};

}  // namespace kx::data
