#pragma once

#include <cstdint>
#include <functional>

namespace kx::sim {

// Fills the samples [from, to) of an acquisition by calling `fill(begin, end)` over
// pieces of whole `chunk`s (counted from `from`): on the calling thread alone when the
// stretch is short, otherwise also on a few threads of its own, one piece each. The
// board's signals are functions of board time alone, so a sample reads the same whoever
// writes it, and the pieces do not overlap. Returns once every piece is written; where a
// thread cannot be had, its piece is written here.
void FillShared(int64_t from, int64_t to, int64_t chunk,
                const std::function<void(int64_t begin, int64_t end)>& fill);

// The threads FillShared uses for `samples`: one per stretch that takes a few
// milliseconds to compute (see ShareOut).
int FillThreads(int64_t samples);

}  // namespace kx::sim
