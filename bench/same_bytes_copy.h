#pragma once

#include <cstddef>
#include <span>

namespace kx::bench {

// Anonymous memory mapped as the engine maps the buffers of a run: fresh from the
// system, on a 2 MiB boundary and, from 2 MiB on, offered large pages, so that a
// yardstick that writes it meets the same page faults as the job.
class LargePageMapping {
 public:
  explicit LargePageMapping(size_t bytes);
  ~LargePageMapping();
  LargePageMapping(const LargePageMapping&) = delete;
  LargePageMapping& operator=(const LargePageMapping&) = delete;
  std::span<std::byte> bytes() const { return {data_, bytes_}; }

 private:
  size_t bytes_;
  std::byte* base_;
  size_t mapped_;
  std::byte* data_;
};

// Copies `source` into `target` (as long) on `threads` threads of the worker pool the job
// uses (RunPieces), each a contiguous share of its own, so that each thread faults in the
// pages it writes as the job's threads do.
void CopyOnThreads(std::span<const std::byte> source, std::span<std::byte> target, size_t threads);

}  // namespace kx::bench
