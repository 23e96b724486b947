#include "engine/fresh_pages.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

#include "driver_interface/worker_pool.h"

namespace kx {

namespace {

constexpr size_t kPage = 4096;
// Below this much per thread, handing it out costs more than it saves.
constexpr size_t kBytesPerThread = size_t{4} << 20;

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

}  // namespace

size_t PreparationThreads(size_t bytes) { return WorkThreads(bytes, kBytesPerThread); }

void PrepareFreshPages(std::span<std::byte> pages) {
  if (pages.empty()) return;
  const size_t share = ShareOf(pages.size());
  RunPieces((pages.size() + share - 1) / share, [pages, share](size_t p) {
    const size_t from = p * share;
    Prepare(pages.data() + from, std::min(share, pages.size() - from));
  });
}

}  // namespace kx
