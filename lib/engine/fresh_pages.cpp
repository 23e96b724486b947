#include "engine/fresh_pages.h"

#include <sched.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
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

// The whole pages inside [p, p + n), as addresses; empty when there are none.
struct PageRange {
  uintptr_t first, end;
  void* start() const { return reinterpret_cast<void*>(first); }
  size_t size() const { return end - first; }
};

PageRange PagesInside(std::byte* p, size_t n) {
  const auto start = reinterpret_cast<uintptr_t>(p);
  const uintptr_t first = (start + kPage - 1) / kPage * kPage;
  const uintptr_t end = std::max(first, (start + n) / kPage * kPage);
  return {first, end};
}

// Asks the system for the pages of the range in one call, which costs a fraction of
// faulting them one by one. Where it cannot (an older kernel, or memory short), each page
// is written with what it holds, which faults it in.
void Prepare(std::byte* p, size_t n) {
  const PageRange r = PagesInside(p, n);
  if (r.size() > 0 && madvise(r.start(), r.size(), MADV_POPULATE_WRITE) == 0) return;
  volatile std::byte* v = p;
  for (size_t i = 0; i < n; i += kPage) v[i] = v[i];
  v[n - 1] = v[n - 1];
}

// Page-sized shares, so that a page is rarely faulted by two threads at once.
size_t ShareOf(size_t total) {
  return std::max(kPage, (total / PreparationThreads(total) + kPage - 1) / kPage * kPage);
}

// Starts a helper for each share of the range from `first` on; a share whose thread cannot
// be had is prepared here.
void StartHelpers(std::span<std::byte> pages, size_t first, std::vector<std::jthread>& helpers) {
  const size_t share = ShareOf(pages.size());
  for (size_t from = first; from < pages.size(); from += share) {
    const size_t n = std::min(share, pages.size() - from);
    std::byte* p = pages.data() + from;
    try {
      helpers.emplace_back([p, n] { Prepare(p, n); });
    } catch (const std::system_error&) {
      Prepare(p, n);
    }
  }
}

}  // namespace

size_t PreparationThreads(size_t bytes) {
  return std::clamp(std::min(bytes / kBytesPerThread, CoresAvailable()), size_t{1}, kMostThreads);
}

void PrepareFreshPages(std::span<std::byte> pages) {
  if (pages.empty()) return;
  const size_t share = ShareOf(pages.size());
  std::vector<std::jthread> helpers;
  StartHelpers(pages, share, helpers);
  Prepare(pages.data(), std::min(share, pages.size()));
}

}  // namespace kx
