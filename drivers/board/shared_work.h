#pragma once

#include <cstddef>
#include <functional>

namespace kx {

// Runs `work(begin, end)` over [0, count) in pieces of whole `grain`s (the last piece
// takes what is left), one piece per thread: on the calling thread alone for a short
// job, else also on threads of its own, as many as there are stretches of `perThread`
// elements, at most the cores the process may run on and at most 8, beyond which the
// threads only fight over memory bandwidth. Returns once every piece is done; a piece
// whose thread cannot be had is done here. The pieces must not share what they write.
void ShareOut(size_t count, size_t grain, size_t perThread,
              const std::function<void(size_t begin, size_t end)>& work);

// The threads ShareOut uses for `count` elements of `perThread` each.
size_t SharingThreads(size_t count, size_t perThread);

}  // namespace kx
