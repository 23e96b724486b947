#include "same_bytes_copy.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "driver_interface/worker_pool.h"

namespace kx::bench {

namespace {

constexpr size_t kLargePage = size_t{2} << 20;

}  // namespace

LargePageMapping::LargePageMapping(size_t bytes) : bytes_(bytes), mapped_(bytes + kLargePage) {
  void* p = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::runtime_error("mmap failed");
  base_ = static_cast<std::byte*>(p);
  const auto address = reinterpret_cast<uintptr_t>(base_);
  data_ = base_ + ((address + kLargePage - 1) / kLargePage * kLargePage - address);
  // As the engine does: large pages for a mapping of at least one.
  if (bytes_ >= kLargePage) madvise(data_, bytes_, MADV_HUGEPAGE);
}

LargePageMapping::~LargePageMapping() { munmap(base_, mapped_); }

void CopyOnThreads(std::span<const std::byte> source, std::span<std::byte> target, size_t threads) {
  const size_t n = std::min(source.size(), target.size());
  const size_t share =
      std::max<size_t>((n / std::max<size_t>(threads, 1) + 4095) / 4096 * 4096, 4096);
  RunPieces((n + share - 1) / share, [&](size_t p) {
    const size_t from = p * share;
    std::memcpy(target.data() + from, source.data() + from, std::min(share, n - from));
  });
}

}  // namespace kx::bench
