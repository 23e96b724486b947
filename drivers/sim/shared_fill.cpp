#include "sim/shared_fill.h"

#include <sched.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace kx::sim {

namespace {

// At some nanoseconds a computed sample, a thread pays for its start from this many on.
constexpr int64_t kSamplesPerThread = int64_t{1} << 18;
// Beyond this the threads only fight over memory bandwidth.
constexpr int kMostThreads = 8;

int CoresAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(CPU_COUNT(&set), 1);
}

}  // namespace

int FillThreads(int64_t samples) {
  const int64_t byWork = samples / kSamplesPerThread;
  return static_cast<int>(
      std::clamp<int64_t>(std::min<int64_t>(byWork, CoresAvailable()), 1, kMostThreads));
}

void FillShared(int64_t from, int64_t to, int64_t chunk,
                const std::function<void(int64_t begin, int64_t end)>& fill) {
  if (to <= from) return;
  const int parts = FillThreads(to - from);
  const int64_t chunks = (to - from + chunk - 1) / chunk;
  const int64_t share = (chunks + parts - 1) / parts * chunk;
  std::vector<std::jthread> helpers;
  for (int64_t begin = from + share; begin < to; begin += share) {
    const int64_t end = std::min(to, begin + share);
    try {
      helpers.emplace_back([&fill, begin, end] { fill(begin, end); });
    } catch (const std::system_error&) {
      fill(begin, end);
    }
  }
  fill(from, std::min(to, from + share));
}

}  // namespace kx::sim
