#include "data/zip_in_place.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "data/zip_failure.h"

namespace kx::data {

ZipInPlace::ZipInPlace(int fd) : fd_(fd) {
  zip_error_init(&error_);
  source_ = zip_source_function_create(&ZipInPlace::Callback, this, &error_);
  if (source_ == nullptr) ZipFailed("opening the session", &error_);
}

ZipInPlace::~ZipInPlace() {
  zip_source_free(source_);
  zip_error_fini(&error_);
}

zip_t* ZipInPlace::open() {
  zip_source_keep(source_);  // each archive frees it once; this object keeps it
  zip_error_t error;
  zip_error_init(&error);
  zip_t* archive = zip_open_from_source(source_, size_ == 0 ? ZIP_CREATE : 0, &error);
  if (archive == nullptr) {
    zip_source_free(source_);
    ZipFailed("opening the session", &error);
  }
  return archive;
}

void ZipInPlace::close(zip_t* archive) {
  if (zip_close(archive) == 0) return;
  // The reason outlives the archive, which goes first.
  zip_error_t error;
  zip_error_init(&error);
  zip_error_set(&error, zip_error_code_zip(zip_get_error(archive)),
                zip_error_code_system(zip_get_error(archive)));
  zip_discard(archive);
  ZipFailed("the session", &error);
}

zip_int64_t ZipInPlace::Callback(void* self, void* data, zip_uint64_t length,
                                 zip_source_cmd_t cmd) {
  return static_cast<ZipInPlace*>(self)->answer(data, length, cmd);
}

zip_int64_t ZipInPlace::failed(int zipError) {
  zip_error_set(&error_, zipError, errno);
  return -1;
}

zip_int64_t ZipInPlace::answer(void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
  switch (cmd) {
    case ZIP_SOURCE_OPEN:
      readAt_ = 0;
      return 0;
    case ZIP_SOURCE_READ:
      return read(data, length);
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
    case ZIP_SOURCE_REMOVE:
      return 0;
    case ZIP_SOURCE_STAT: {
      zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
      if (stat == nullptr) return -1;
      zip_stat_init(stat);
      stat->size = size_;
      stat->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_SEEK: {
      const zip_int64_t at = zip_source_seek_compute_offset(readAt_, size_, data, length, &error_);
      if (at < 0) return -1;
      readAt_ = static_cast<uint64_t>(at);
      return 0;
    }
    case ZIP_SOURCE_TELL:
      return static_cast<zip_int64_t>(readAt_);
    case ZIP_SOURCE_BEGIN_WRITE:
      return beginWrite(0);
    case ZIP_SOURCE_BEGIN_WRITE_CLONING:
      return beginWrite(length);
    case ZIP_SOURCE_WRITE:
      return write(data, length);
    case ZIP_SOURCE_SEEK_WRITE: {
      const zip_int64_t at =
          zip_source_seek_compute_offset(writeAt_, writeEnd_, data, length, &error_);
      if (at < 0) return -1;
      writeAt_ = static_cast<uint64_t>(at);
      return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
      return static_cast<zip_int64_t>(writeAt_);
    case ZIP_SOURCE_COMMIT_WRITE:
      return commit();
    case ZIP_SOURCE_ROLLBACK_WRITE:
      return rollback();
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&error_, data, length);
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(
          ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
          ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS,
          ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_BEGIN_WRITE_CLONING, ZIP_SOURCE_WRITE,
          ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_COMMIT_WRITE,
          ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_REMOVE, -1);
    default:
      zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// While a close writes, libzip still reads the archive as it was (the local headers of
// the members it rewrites): what the write has overwritten comes from the saved copy.
zip_int64_t ZipInPlace::read(void* data, zip_uint64_t length) {
  const uint64_t n = std::min<uint64_t>(length, size_ - std::min(readAt_, size_));
  const uint64_t fromFile = writing_ ? std::min(n, keptPart_ - std::min(readAt_, keptPart_)) : n;
  auto* out = static_cast<char*>(data);
  if (fromFile > 0 &&
      ::pread(fd_, out, fromFile, static_cast<off_t>(readAt_)) != static_cast<ssize_t>(fromFile)) {
    return failed(ZIP_ER_READ);
  }
  if (n > fromFile)
    std::memcpy(out + fromFile, overwritten_.data() + (readAt_ + fromFile - keptPart_),
                n - fromFile);
  readAt_ += n;
  return static_cast<zip_int64_t>(n);
}

// What follows the kept part is read first, so that a failed close can put it back.
zip_int64_t ZipInPlace::beginWrite(zip_uint64_t keep) {
  keptPart_ = std::min<uint64_t>(keep, size_);
  overwritten_.assign(size_ - keptPart_, '\0');
  if (!overwritten_.empty() &&
      ::pread(fd_, overwritten_.data(), overwritten_.size(), static_cast<off_t>(keptPart_)) !=
          static_cast<ssize_t>(overwritten_.size())) {
    return failed(ZIP_ER_READ);
  }
  writeAt_ = writeEnd_ = keptPart_;
  writing_ = true;
  return 0;
}

zip_int64_t ZipInPlace::write(const void* data, zip_uint64_t length) {
  const auto* bytes = static_cast<const char*>(data);
  zip_uint64_t done = 0;
  while (done < length) {
    const ssize_t n = ::pwrite(fd_, bytes + done, length - done, static_cast<off_t>(writeAt_));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(ZIP_ER_WRITE);
    done += static_cast<zip_uint64_t>(n);
    writeAt_ += static_cast<uint64_t>(n);
  }
  writeEnd_ = std::max(writeEnd_, writeAt_);
  return static_cast<zip_int64_t>(length);
}

zip_int64_t ZipInPlace::commit() {
  if (::ftruncate(fd_, static_cast<off_t>(writeEnd_)) != 0) return failed(ZIP_ER_WRITE);
  if (::fdatasync(fd_) != 0) return failed(ZIP_ER_WRITE);
  size_ = writeEnd_;
  writing_ = false;
  overwritten_.clear();
  overwritten_.shrink_to_fit();
  return 0;
}

// The overwritten bytes go back where they were, into space the file already had.
zip_int64_t ZipInPlace::rollback() {
  const int saved = errno;
  if (!overwritten_.empty())
    (void)::pwrite(fd_, overwritten_.data(), overwritten_.size(), static_cast<off_t>(keptPart_));
  (void)::ftruncate(fd_, static_cast<off_t>(size_));
  (void)::fdatasync(fd_);
  writing_ = false;
  overwritten_.clear();
  errno = saved;
  return 0;
}

}  // namespace kx::data
