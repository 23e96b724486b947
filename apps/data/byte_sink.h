#pragma once

#include <functional>
#include <string_view>

namespace kx::data {

// Takes a file's bytes block by block, in order, or throws when it cannot.
using ByteSink = std::function<void(std::string_view block)>;

// The size of the blocks that the writers hand their sink: large enough that a write
// costs little per byte, small enough to stay out of the way of the samples.
inline constexpr size_t kBlockSize = size_t{1} << 20;

}  // namespace kx::data
