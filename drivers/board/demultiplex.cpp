#include "board/demultiplex.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "board/shared_work.h"
#include "driver_interface/worker_pool.h"

namespace kx {

namespace {

// Scans reordered at a time: for the usual channel counts they stay in the first-level
// cache while each channel's samples are picked out of them.
constexpr size_t kScansPerBlock = 64;
// Samples swapped at a time through the stack.
constexpr size_t kSwapStep = 2048;
// Samples that make handing a share to one of the pool's threads worth it.
constexpr size_t kSamplesPerThread = size_t{1} << 16;
// The tile threads at most: a scratch of a tile each, they then take at most a quarter of
// the raw samples' memory, which the run's peak would otherwise grow by (or two tiles'
// worth, for fewer than eight channels, so that the tiles are still shared).
size_t MostTileThreads(size_t k) { return std::max<size_t>(2, k / 4); }

// Reorders `tile` (`scans` scans of `k` samples) into one run of `scans` samples per
// channel, through `scratch`.
void DemultiplexTile(int16_t* tile, size_t scans, size_t k, int16_t* scratch) {
  for (size_t first = 0; first < scans; first += kScansPerBlock) {
    const size_t end = std::min(scans, first + kScansPerBlock);
    for (size_t c = 0; c < k; ++c) {
      int16_t* run = scratch + c * scans;
      for (size_t s = first; s < end; ++s) run[s] = tile[s * k + c];
    }
  }
  std::copy(scratch, scratch + scans * k, tile);
}

// Exchanges n samples at a with n at b (the two do not overlap), a stack's worth at a
// time, at the speed of a copy.
void SwapRuns(int16_t* a, int16_t* b, size_t n) {
  int16_t held[kSwapStep];
  for (size_t done = 0; done < n; done += kSwapStep) {
    const size_t bytes = std::min(kSwapStep, n - done) * sizeof(int16_t);
    std::memcpy(held, a + done, bytes);
    std::memcpy(a + done, b + done, bytes);
    std::memcpy(b + done, held, bytes);
  }
}

constexpr size_t kPage = 4096;
constexpr size_t kLargePage = size_t{2} << 20;

size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

// One scratch of `samples` for each of `pieces` threads, in one fresh mapping: on a large
// page's boundary and offered large pages once a scratch fills half of one, so that each
// thread's scratch costs it a page fault or two instead of one per 4 KiB. Throws
// std::bad_alloc when the system refuses the memory.
class TileScratch {
 public:
  TileScratch(size_t pieces, size_t samples) {
    const size_t bytes = samples * sizeof(int16_t);
    const bool large = bytes >= kLargePage / 2;
    stride_ = RoundUp(bytes, large ? kLargePage : kPage);
    const size_t slack = large ? kLargePage : 0;
    mapped_ = pieces * stride_ + slack;
    void* p = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    base_ = static_cast<std::byte*>(p);
    const auto address = reinterpret_cast<uintptr_t>(base_);
    first_ = base_ + (RoundUp(address, large ? kLargePage : kPage) - address);
    if (large) madvise(first_, pieces * stride_, MADV_HUGEPAGE);
  }
  TileScratch(const TileScratch&) = delete;
  TileScratch& operator=(const TileScratch&) = delete;
  ~TileScratch() { munmap(base_, mapped_); }
  int16_t* of(size_t piece) const { return reinterpret_cast<int16_t*>(first_ + piece * stride_); }

 private:
  size_t stride_;
  size_t mapped_;
  std::byte* base_;
  std::byte* first_;
};

}  // namespace

// With m scans of k channels and t = m / k scans to a tile, there are k whole tiles and
// fewer than k scans left over:
// 1. each tile is reordered on its own, through one tile (one channel's block) of
//    scratch, into k runs of t samples: run (tile i, channel c);
// 2. the runs form a k x k square, which swapping run (i, c) with run (c, i) turns into
//    channel c's runs one after the other;
// 3. the channels move up to their final places, from the last down, each making room
//    for its samples of the scans left over, which wait in the scratch.
// The tiles of step 1 are independent of one another, and so are the swaps of step 2:
// for a large scan each step is shared out over several threads (RunPieces, ShareOut),
// each tile thread with a scratch of its own. Every sample ends where one thread would put it.
void Demultiplex(std::span<int16_t> raw, size_t k) {
  if (k < 2) return;
  const size_t m = raw.size() / k;
  const size_t t = m / k;
  const size_t left = m - t * k;
  int16_t* data = raw.data();
  const size_t tile = t * k;  // samples of one tile
  if (t > 0) {
    const size_t tilesPerThread = (k + MostTileThreads(k) - 1) / MostTileThreads(k);
    const Shares tiles(k, 1, std::max(tilesPerThread, kSamplesPerThread / tile));
    const TileScratch scratch(tiles.pieces, tile);
    RunPieces(tiles.pieces, [&](size_t p) {
      for (size_t i = tiles.begin(p); i < tiles.end(p); ++i)
        DemultiplexTile(data + i * tile, t, k, scratch.of(p));
    });
    std::vector<std::pair<size_t, size_t>> pairs;
    pairs.reserve(k * (k - 1) / 2);
    for (size_t i = 0; i < k; ++i)
      for (size_t c = i + 1; c < k; ++c) pairs.emplace_back(i, c);
    ShareOut(pairs.size(), 1, std::max<size_t>(1, kSamplesPerThread / t),
             [&pairs, data, k, t](size_t first, size_t end) {
               for (size_t p = first; p < end; ++p) {
                 const auto [i, c] = pairs[p];
                 SwapRuns(data + (i * k + c) * t, data + (c * k + i) * t, t);
               }
             });
  }
  if (left == 0) return;
  std::vector<int16_t> scratch(left * k);
  const size_t whole = t * k;  // samples of each channel in the tiles
  std::copy(data + whole * k, data + m * k, scratch.begin());
  for (size_t c = k; c-- > 0;) {
    std::copy_backward(data + c * whole, data + (c + 1) * whole, data + c * m + whole);
    for (size_t j = 0; j < left; ++j) data[c * m + whole + j] = scratch[j * k + c];
  }
}

}  // namespace kx
