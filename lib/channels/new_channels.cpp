#include "channels/new_channels.h"

#include <algorithm>

namespace kx {

namespace {

// 128 records are about 21 KiB.
constexpr size_t kBlockAtMost = 128;

}  // namespace

std::shared_ptr<KestrixDAQChannel> NewChannels::make(int16_t number) {
  if (used_ == size_) {
    size_ = std::clamp<size_t>(expected_, 1, kBlockAtMost);
    block_ = std::make_shared<KestrixDAQChannel[]>(size_);
    used_ = 0;
    expected_ = expected_ > size_ ? expected_ - size_ : 1;
  }
  std::shared_ptr<KestrixDAQChannel> record(block_, &block_[used_++]);
  record->Number = Variant(number);
  record->Data = Variant(0.0);
  record->AIGain = Variant(int16_t{1});
  return record;
}

}  // namespace kx
