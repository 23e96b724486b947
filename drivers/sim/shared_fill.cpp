#include "sim/shared_fill.h"

#include "board/shared_work.h"
#include "driver_interface/worker_pool.h"

namespace kx::sim {

namespace {

// At some nanoseconds a computed sample, a thread pays for its start from this many on.
constexpr size_t kSamplesPerThread = size_t{1} << 18;

}  // namespace

int FillThreads(int64_t samples) {
  return static_cast<int>(WorkThreads(static_cast<size_t>(samples), kSamplesPerThread));
}

void FillShared(int64_t from, int64_t to, int64_t chunk,
                const std::function<void(int64_t begin, int64_t end)>& fill) {
  if (to <= from) return;
  ShareOut(static_cast<size_t>(to - from), static_cast<size_t>(chunk), kSamplesPerThread,
           [&](size_t begin, size_t end) {
             fill(from + static_cast<int64_t>(begin), from + static_cast<int64_t>(end));
           });
}

}  // namespace kx::sim
