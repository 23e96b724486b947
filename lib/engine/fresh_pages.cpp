#include "engine/fresh_pages.h"

#include <sched.h>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace kx {

namespace {

constexpr size_t kPage = 4096;
// Below this much per thread, starting a thread costs more than it saves.
constexpr size_t kBytesPerThread = size_t{4} << 20;
// Page faults stop scaling before a large machine runs out of cores.
constexpr size_t kMostThreads = 8;

size_t CoresAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return static_cast<size_t>(std::max(CPU_COUNT(&set), 1));
}

// The part [from, to) of the blocks laid end to end.
void PrepareRange(std::span<const FreshBlock> blocks, size_t from, size_t to) {
  size_t start = 0;
  for (const FreshBlock& block : blocks) {
    const size_t end = start + block.bytes.size();
    const size_t a = std::max(from, start);
    const size_t b = std::min(to, end);
    if (a < b) {
      std::byte* p = block.bytes.data() + (a - start);
      if (block.zero) {
        std::memset(p, 0, b - a);
      } else {
        for (size_t i = 0; i < b - a; i += kPage) p[i] = std::byte{0};
        p[b - a - 1] = std::byte{0};
      }
    }
    start = end;
  }
}

}  // namespace

void PrepareFreshPages(std::span<const FreshBlock> blocks) {
  size_t total = 0;
  for (const FreshBlock& block : blocks) total += block.bytes.size();
  const size_t parts =
      std::clamp(std::min(total / kBytesPerThread, CoresAvailable()), size_t{1}, kMostThreads);
  // Page-sized shares, so that a page is rarely faulted by two threads at once.
  const size_t share = (total / parts + kPage - 1) / kPage * kPage;
  std::vector<std::jthread> helpers;
  size_t done = share;  // the first part is this thread's
  for (; done < total; done += share) {
    const size_t from = done;
    const size_t to = std::min(total, done + share);
    try {
      helpers.emplace_back([blocks, from, to] { PrepareRange(blocks, from, to); });
    } catch (const std::system_error&) {
      PrepareRange(blocks, from, to);
    }
  }
  PrepareRange(blocks, 0, std::min(share, total));
}

}  // namespace kx
