#include "board/shared_work.h"

#include <algorithm>

#include "driver_interface/worker_pool.h"

namespace kx {

Shares::Shares(size_t elements, size_t grain, size_t perThread) : count(elements) {
  const size_t parts = WorkThreads(count, perThread);
  grain = std::max<size_t>(grain, 1);
  const size_t grains = (count + grain - 1) / grain;
  share = std::max<size_t>((grains + parts - 1) / parts * grain, 1);
  pieces = (count + share - 1) / share;
}

size_t Shares::end(size_t piece) const { return std::min(count, (piece + 1) * share); }

void ShareOut(size_t count, size_t grain, size_t perThread,
              const std::function<void(size_t begin, size_t end)>& work) {
  const Shares shares(count, grain, perThread);
  RunPieces(shares.pieces, [&](size_t p) { work(shares.begin(p), shares.end(p)); });
}

}  // namespace kx
