#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kx::host {

// The bytes a new buffer of this process can still be given without the kernel's
// out-of-memory killer stepping in: the least of
// - the memory the system can hand out without swapping (MemAvailable),
// - what the process's control group, and each group above it, allows beyond what the
//   group already uses (memory.max or memory.limit_in_bytes),
// - the address space the process may still map (RLIMIT_AS less what it maps now).
// Nothing when none of them can be read; a limit that is not set does not count.
std::optional<uint64_t> AvailableMemory();

// The same from given texts, so that the rule can be checked without the machine's own
// files: /proc/meminfo, the control groups' limits and usages from the process's group up
// (each a limit, "max" or empty for none, and a usage), the address-space limit and the
// bytes mapped.
struct MemoryLimits {
  std::string_view meminfo;
  struct Group {
    std::string_view limit;
    std::string_view usage;
  };
  const Group* groups = nullptr;
  size_t groupCount = 0;
  std::optional<uint64_t> addressSpaceLimit;
  uint64_t mapped = 0;
};
std::optional<uint64_t> AvailableMemory(const MemoryLimits& limits);

}  // namespace kx::host
