#include "data/sigrok_session.h"

#include <zip.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "data/zip_failure.h"

namespace kx::data {

namespace {

// The libsigrok release whose session format this is; its readers check the field.
constexpr const char* kSigrokVersion = "0.5.2";

// One channel's samples handed to the archive as float32 while it compresses them, so
// that no converted copy of a channel is ever held.
class FloatSamples {
 public:
  explicit FloatSamples(std::span<const double> volts) : volts_(volts) {}

  // The library takes a plain function and a pointer; `self` is the object that was given to
  // zip_source_function.
  static zip_int64_t Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    return static_cast<FloatSamples*>(self)->answer(data, length, cmd);
  }

 private:
  zip_int64_t answer(void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    switch (cmd) {
      case ZIP_SOURCE_OPEN:
        // Each opening starts again at the first sample, so the source can be read more than once.
        next_ = 0;
        return 0;
      case ZIP_SOURCE_READ:
        return read(static_cast<unsigned char*>(data), length);
      case ZIP_SOURCE_STAT: {
        zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
        if (stat == nullptr) return -1;
        zip_stat_init(stat);
        // The size is that of the converted samples: 1000 doubles are announced as 4000 bytes.
        stat->size = volts_.size() * sizeof(float);
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&error_, data, length);
      case ZIP_SOURCE_SUPPORTS:
        // This promises reading from start to end only, without seeking.
        return ZIP_SOURCE_SUPPORTS_READABLE;
      // There is nothing to release, since the list in WriteSigrokSession owns this object.
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_FREE:
        return 0;
      default:
        zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }

  // Whole samples only, each as its four bytes, least significant first.
  zip_int64_t read(unsigned char* out, zip_uint64_t length) {
    // Room for 10 bytes takes two samples and returns 8. Once all samples are out the count is 0,
    // which tells the library that the data has ended.
    const size_t count = std::min<size_t>(length / sizeof(float), volts_.size() - next_);
    for (size_t i = 0; i < count; ++i) {
      // Shifting the bits gives the same order on every machine: 1.0 is 0x3F800000 and goes out as
      // 00 00 80 3F.
      const uint32_t bits = std::bit_cast<uint32_t>(static_cast<float>(volts_[next_ + i]));
      for (int b = 0; b < 4; ++b) *out++ = static_cast<unsigned char>(bits >> (8 * b));
    }
    next_ += count;
    return static_cast<zip_int64_t>(count * sizeof(float));
  }

  std::span<const double> volts_;
  size_t next_ = 0;
  zip_error_t error_{};
};

// Discarding frees the archive without writing it, which suits the paths that leave by an
// exception.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

void Add(zip_t* archive, const std::string& name, zip_source_t* source) {
  if (source == nullptr) ZipFailed(name, archive);
  const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    ZipFailed(name, archive);
  }
  // The fastest deflate: samples compress little, and a large run should not wait on it.
  zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
}

void AddText(zip_t* archive, const std::string& name, const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size()));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, text.data(), text.size());
  // The final 1 hands the copy to the library, which releases it with free, hence malloc above.
  // The copy is needed because the text is read only at zip_close, when the caller's string may be
  // gone.
  Add(archive, name, zip_source_buffer(archive, copy, text.size(), 1));
}

// The archive, built in memory, handed on block by block.
void Deliver(zip_source_t* built, const ByteSink& sink) {
  if (zip_source_open(built) != 0) ZipFailed("reading the archive", zip_source_error(built));
  std::vector<char> block(kBlockSize);
  for (;;) {
    // A read may return fewer bytes than the block holds, so only the first n are passed on; 0
    // marks the end.
    const zip_int64_t n = zip_source_read(built, block.data(), block.size());
    if (n < 0) ZipFailed("reading the archive", zip_source_error(built));
    if (n == 0) break;
    sink(std::string_view(block.data(), static_cast<size_t>(n)));
  }
  zip_source_close(built);
}

}  // namespace

std::string SigrokMetadata(const AcquisitionView& view) {
  std::string text = std::string("[global]\nsigrok version=") + kSigrokVersion + "\n\n[device 1]\n";
  // libsigrok reads a whole number of hertz; the exact rate goes in the document.
  const double rate = std::round(view.channelRate());
  // A rate below 0.5 Hz rounds to 0 and the line is left out; 33333.3 becomes 33333.
  if (rate >= 1) text += "samplerate=" + std::to_string(static_cast<uint64_t>(rate)) + "\n";
  text += "total analog=" + std::to_string(view.channels.size()) + "\n";
  // Numbers start at 1, so that analog1 names the channel stored in analog-1-1-1.
  for (size_t k = 0; k < view.channels.size(); ++k)
    text += "analog" + std::to_string(k + 1) + "=" + view.channels[k].name + "\n";
  return text;
}

void WriteSigrokSession(const AcquisitionView& view, const ByteSink& sink) {
  if (!view.rectangular())
    throw std::runtime_error("a sigrok session holds channels of one length only");
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* built = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (built == nullptr) ZipFailed("creating the archive", &error);
  zip_source_keep(built);  // the archive's bytes are read from it after the close
  std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(built, zip_source_free);
  Archive archive(zip_open_from_source(built, ZIP_TRUNCATE, &error));
  if (!archive) ZipFailed("creating the archive", &error);
  AddText(archive.get(), "version", "2");
  AddText(archive.get(), "metadata", SigrokMetadata(view));
  std::vector<std::unique_ptr<FloatSamples>> channels;
  for (size_t k = 0; k < view.channels.size(); ++k) {
    channels.push_back(std::make_unique<FloatSamples>(view.channels[k].volts));
    Add(archive.get(), "analog-1-" + std::to_string(k + 1) + "-1",
        zip_source_function(archive.get(), FloatSamples::Callback, channels.back().get()));
  }
  if (zip_close(archive.get()) != 0) ZipFailed("the archive", archive.get());
  archive.release();  // closed: zip_close freed it
  Deliver(built, sink);
}

}  // namespace kx::data
