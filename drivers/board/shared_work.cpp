#include "board/shared_work.h"

#include <sched.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace kx {

namespace {

constexpr size_t kMostThreads = 8;

size_t CoresAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return static_cast<size_t>(std::max(CPU_COUNT(&set), 1));
}

}  // namespace

size_t SharingThreads(size_t count, size_t perThread) {
  return std::clamp(std::min(count / std::max<size_t>(perThread, 1), CoresAvailable()), size_t{1},
                    kMostThreads);
}

void ShareOut(size_t count, size_t grain, size_t perThread,
              const std::function<void(size_t begin, size_t end)>& work) {
  if (count == 0) return;
  const size_t parts = SharingThreads(count, perThread);
  grain = std::max<size_t>(grain, 1);
  const size_t grains = (count + grain - 1) / grain;
  const size_t share = (grains + parts - 1) / parts * grain;
  std::vector<std::jthread> helpers;
  for (size_t begin = share; begin < count; begin += share) {
    const size_t end = std::min(count, begin + share);
    try {
      helpers.emplace_back([&work, begin, end] { work(begin, end); });
    } catch (const std::system_error&) {
      work(begin, end);
    }
  }
  work(0, std::min(count, share));
}

}  // namespace kx
