#include "engine/fresh_pages.h"

#include <sched.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace kx {

namespace {

constexpr size_t kPage = 4096;
// Ranges this large are worth large pages.
constexpr size_t kLargePagesFrom = size_t{4} << 20;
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

// A buffer of several megabytes is offered large pages where the system gives them (a
// hint that it may ignore): their first write costs a fraction of that of small pages.
// Once for the whole buffer, before any thread writes it.
void AdviseLargePages(const FreshBlock& block) {
  const PageRange r = PagesInside(block.bytes.data(), block.bytes.size());
  if (r.size() >= kLargePagesFrom) madvise(r.start(), r.size(), MADV_HUGEPAGE);
}

// Asks the system for the pages of the range in one call, which costs a fraction of
// faulting them one by one. Returns false where the system cannot (an older kernel, or
// memory short): then the writes fault the pages.
bool Populate(std::byte* p, size_t n) {
  const PageRange r = PagesInside(p, n);
  return r.size() > 0 && madvise(r.start(), r.size(), MADV_POPULATE_WRITE) == 0;
}

void Prepare(std::byte* p, size_t n, bool zero) {
  const bool populated = Populate(p, n);
  if (zero) {
    std::memset(p, 0, n);
  } else if (!populated) {
    for (size_t i = 0; i < n; i += kPage) p[i] = std::byte{0};
    p[n - 1] = std::byte{0};
  }
}

// The part [from, to) of the blocks laid end to end.
void PrepareRange(std::span<const FreshBlock> blocks, size_t from, size_t to) {
  size_t start = 0;
  for (const FreshBlock& block : blocks) {
    const size_t end = start + block.bytes.size();
    const size_t a = std::max(from, start);
    const size_t b = std::min(to, end);
    if (a < b) Prepare(block.bytes.data() + (a - start), b - a, block.zero);
    start = end;
  }
}

}  // namespace

void PrepareFreshPages(std::span<const FreshBlock> blocks) {
  size_t total = 0;
  for (const FreshBlock& block : blocks) {
    AdviseLargePages(block);
    total += block.bytes.size();
  }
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
