#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/run_buffers.h"

namespace kx {

// The buffers of a waveform run are sized before the first driver call, so that a size
// that memory cannot hold ends the run with "Out of memory" before anything happened.
// Counts are 32-bit as the driver takes them; nothing on these paths counts in 16 bits.

// N x k samples as the driver's 32-bit total count. Raises "Subscript out of range" for
// fewer than one sample per channel and "Out of memory" for a total beyond 32 bits.
int32_t TotalSamples(int32_t perChannel, int32_t channels, std::string_view what);

// A zero-filled buffer of n elements; raises "Out of memory" when it cannot be had.
template <class T>
std::vector<T> Buffer(int32_t n);

extern template std::vector<int16_t> Buffer<int16_t>(int32_t n);
extern template std::vector<double> Buffer<double>(int32_t n);

// n raw samples left unset, for a driver to write (a recording's ring and its half);
// raises "Out of memory" when they cannot be had.
SampleBlock UnsetSamples(int32_t n);

}  // namespace kx
