#include "script/demultiplex.h"

#include <algorithm>
#include <vector>

namespace kx {

namespace {

// Reorders `tile` (`scans` scans of `k` samples) into one run of `scans` samples per
// channel, through `scratch`.
void DemultiplexTile(int16_t* tile, size_t scans, size_t k, int16_t* scratch) {
  for (size_t s = 0; s < scans; ++s)
    for (size_t c = 0; c < k; ++c) scratch[c * scans + s] = tile[s * k + c];
  std::copy(scratch, scratch + scans * k, tile);
}

}  // namespace

// With m scans of k channels and t = m / k scans to a tile, there are k whole tiles and
// fewer than k scans left over:
// 1. each tile is reordered on its own, through one tile (one channel's block) of
//    scratch, into k runs of t samples: run (tile i, channel c);
// 2. the runs form a k x k square, which swapping run (i, c) with run (c, i) turns into
//    channel c's runs one after the other;
// 3. the channels move up to their final places, from the last down, each making room
//    for its samples of the scans left over, which wait in the scratch.
void Demultiplex(std::span<int16_t> raw, size_t k) {
  if (k < 2) return;
  const size_t m = raw.size() / k;
  const size_t t = m / k;
  const size_t left = m - t * k;
  std::vector<int16_t> scratch(std::max(t * k, left * k));
  int16_t* data = raw.data();
  for (size_t i = 0; i < k && t > 0; ++i) DemultiplexTile(data + i * t * k, t, k, scratch.data());
  for (size_t i = 0; i < k; ++i)
    for (size_t c = i + 1; c < k; ++c)
      std::swap_ranges(data + (i * k + c) * t, data + (i * k + c + 1) * t, data + (c * k + i) * t);
  if (left == 0) return;
  const size_t whole = t * k;  // samples of each channel in the tiles
  std::copy(data + whole * k, data + m * k, scratch.begin());
  for (size_t c = k; c-- > 0;) {
    std::copy_backward(data + c * whole, data + (c + 1) * whole, data + c * m + whole);
    for (size_t j = 0; j < left; ++j) data[c * m + whole + j] = scratch[j * k + c];
  }
}

}  // namespace kx
