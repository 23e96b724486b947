#pragma once

#include <cstdint>

namespace kx::board {

// Board time and clock periods, in nanoseconds.
using Nanos = int64_t;

}  // namespace kx::board
