#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>

namespace kx::bench {

// Where the memory of a benchmark's buffers comes from, set for every iteration rather
// than left to the allocator's history (glibc moves its mmap threshold after the first
// large free, so "new" buffers would otherwise come back as touched heap pages at random).
enum class Pages : int64_t {
  // Every buffer of at least 128 KiB is a new mapping, and freed memory goes back to the
  // system between iterations: each page is faulted in by its first writer, as in a
  // process that acquires once.
  Fresh = 0,
  // Nothing is returned to the system: after the warm-up, every buffer reuses pages
  // that are already resident, as in a process that acquires again and again.
  Touched = 1,
};

std::string NameOf(Pages pages);

// Applies `pages` to the allocator; call before the benchmark's first allocation.
void UsePages(Pages pages);

// One job and its yardstick, timed in the same iteration one after the other (their order
// alternating), each after `prepare` (untimed). Reports the medians of both, the median
// of the per-iteration ratios, and the page faults of each, so that a shared machine's
// load cancels out of the ratio and the memory state can be checked.
struct PairedRun {
  std::function<void()> prepare;
  std::function<void()> job;
  std::function<void()> yardstick;
  // Runs after each timed part, untimed: frees what it left, for example.
  std::function<void()> after;
};
void RunPaired(benchmark::State& state, Pages pages, const PairedRun& run);

// Anonymous memory of `bytes`, fresh from the system whatever the allocator does.
class FreshMapping {
 public:
  explicit FreshMapping(size_t bytes);
  ~FreshMapping();
  FreshMapping(const FreshMapping&) = delete;
  FreshMapping& operator=(const FreshMapping&) = delete;
  void* data() const { return data_; }
  size_t size() const { return bytes_; }

 private:
  size_t bytes_;
  void* data_;
};

}  // namespace kx::bench
