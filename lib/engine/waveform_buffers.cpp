#include "engine/waveform_buffers.h"

#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "automation/error.h"

namespace kx {

int32_t TotalSamples(int32_t perChannel, int32_t channels, std::string_view what) {
  if (perChannel < 1) {
    Raise(err::SubscriptRange,
          "Subscript out of range: " + std::string(what) + " must be at least 1");
  }
  // Multiplying in 64 bits keeps the check valid: 50000 x 50000 gives 2500000000, above the limit
  // of 2147483647, instead of overflowing.
  const int64_t total = int64_t{perChannel} * channels;
  if (total > std::numeric_limits<int32_t>::max()) Raise(err::OutOfMemory);
  return static_cast<int32_t>(total);
}

namespace {

template <class Make>
auto OrOutOfMemory(Make make) {
  try {
    return make();
  } catch (const std::bad_alloc&) {
    Raise(err::OutOfMemory);
  } catch (const std::length_error&) {
    // A negative n cast to size_t exceeds what a vector can hold, which throws length_error, not
    // bad_alloc.
    Raise(err::OutOfMemory);
  }
}

}  // namespace

template <class T>
std::vector<T> Buffer(int32_t n) {
  return OrOutOfMemory([n] { return std::vector<T>(static_cast<size_t>(n)); });
}

// Another element type needs its own line here, because the template body is visible only in this
// file.
template std::vector<int16_t> Buffer<int16_t>(int32_t n);
template std::vector<double> Buffer<double>(int32_t n);

SampleBlock UnsetSamples(int32_t n) {
  const auto size = static_cast<size_t>(n);
  return OrOutOfMemory([size] {
    return SampleBlock{
        std::shared_ptr<int16_t>(new int16_t[size], std::default_delete<int16_t[]>()), size};
  });
}

}  // namespace kx
