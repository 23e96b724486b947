#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "automation/double_buffer.h"

namespace kx {

class EngineContext;

// Raw samples that the driver writes between the start and DAQ_Clear of an acquisition.
struct SampleBlock {
  std::shared_ptr<int16_t> data;
  size_t size = 0;
  std::span<int16_t> span() const { return {data.get(), size}; }
};

// The buffers of one waveform acquisition in one anonymous mapping: the volts of every
// channel one after the other, then the raw samples. One mapping rather than k + 1
// allocations, so that
// - it starts on a 2 MiB boundary once it is large enough for large pages, and the
//   system can back it with them from its first byte to its last;
// - its pages come fresh from the system and read as zeros, so nothing needs zeroing
//   for the parts of the raw buffer that a driver might leave unwritten;
// - all its pages can be brought in by several threads at once before the driver
//   starts, the volts' with the raw samples': the driver's scaling is one call per
//   channel, each of a few large pages that only as many threads can fault in, where
//   bringing in the whole mapping at once keeps every thread busy; the system zeroes
//   each page once either way.
// Each channel's volts keep the mapping alive for as long as a host holds them; the raw
// samples give their pages back as soon as the acquisition lets go of them.
struct RunBuffers {
  SampleBlock raw;
  std::vector<DoubleBuffer> volts;  // one per channel, perChannel elements each
  std::span<std::byte> pages;       // the whole mapping: the volts, then the raw samples
};

// The bytes that the buffers of `channels` x `perChannel` samples take.
uint64_t RunBufferBytes(size_t channels, size_t perChannel);

// Maps the buffers, after checking them against the memory the host says is left: a run
// that cannot fit raises "Out of memory" (7) before any page is touched, as it does when
// the mapping itself is refused.
RunBuffers MapRunBuffers(const EngineContext& ctx, size_t channels, size_t perChannel);

// Raises "Out of memory" (7), naming what the run needs and what is left, when `bytes`
// exceed the memory the host says is available.
void RequireMemory(const EngineContext& ctx, uint64_t bytes);

}  // namespace kx
