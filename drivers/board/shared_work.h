#pragma once

#include <cstddef>
#include <functional>

namespace kx {

// How [0, count) is cut into pieces of whole `grain`s (the last piece takes what is
// left): one piece per thread of WorkThreads(count, perThread).
struct Shares {
  Shares(size_t count, size_t grain, size_t perThread);
  size_t begin(size_t piece) const { return piece * share; }
  size_t end(size_t piece) const;

  size_t count;
  size_t share;   // elements of every piece but the last
  size_t pieces;  // at least 1 when count is not 0
};

// Runs `work(begin, end)` over the pieces of [0, count) that Shares cuts, on the calling
// thread alone for a short job, else also on the worker pool's threads (RunPieces).
// Returns once every piece is done; a piece that finds no free thread is done here. The
// pieces must not share what they write, nor throw.
void ShareOut(size_t count, size_t grain, size_t perThread,
              const std::function<void(size_t begin, size_t end)>& work);

}  // namespace kx
