#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kx {

// Reorders `raw`, `channels` samples per scan one after the other, into one block per
// channel: every sample of the first channel, then every sample of the second, and so on.
// `raw.size()` is a multiple of `channels`. Works in place with one channel's block of
// scratch per thread (at least channels x channels samples), so that a scan of many
// megabytes does not need a second copy of itself; a large scan on several threads.
void Demultiplex(std::span<int16_t> raw, size_t channels);

}  // namespace kx
