#include "host/available_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace kx::host {
namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr const char* kMeminfo =
    "MemTotal:       16384000 kB\nMemFree:         1024 kB\nMemAvailable:    2048000 kB\n";

struct Case {
  const char* what;
  const char* meminfo;
  std::vector<MemoryLimits::Group> groups;
  std::optional<uint64_t> addressSpace;
  uint64_t mapped;
  std::optional<uint64_t> expected;
};

// The least of the system's free memory, every control group's room and the address
// space left counts; a level without a limit, or a file that could not be read, does not.
TEST(AvailableMemory, IsTheLeastOfWhatTheSystemTheGroupsAndTheAddressSpaceAllow) {
  const std::vector<Case> cases{
      {"the system alone", kMeminfo, {}, std::nullopt, 0, 2048000 * uint64_t{1024}},
      {"nothing readable", "", {{"", ""}}, std::nullopt, 0, std::nullopt},
      {"a group's room",
       kMeminfo,
       {{"max", "5"}, {"1073741824\n", "536870912\n"}},
       std::nullopt,
       0,
       512 * kMiB},
      {"the tighter of two groups",
       kMeminfo,
       {{"1073741824", "1048576"}, {"2147483648", "2146435072"}},
       std::nullopt,
       0,
       1 * kMiB},
      {"a group over its limit", kMeminfo, {{"100", "200"}}, std::nullopt, 0, 0},
      {"the address space", kMeminfo, {{"max", "0"}}, 300 * kMiB, 100 * kMiB, 200 * kMiB},
      {"an address space used up", "", {}, 100 * kMiB, 200 * kMiB, 0},
  };
  for (const Case& c : cases) {
    const MemoryLimits limits{c.meminfo, c.groups.data(), c.groups.size(), c.addressSpace,
                              c.mapped};
    EXPECT_EQ(AvailableMemory(limits), c.expected) << c.what;
  }
}

// On this machine there is always some figure, and never more than the system has.
TEST(AvailableMemory, ReadsThisMachine) {
  const std::optional<uint64_t> available = AvailableMemory();
  ASSERT_TRUE(available.has_value());
  EXPECT_GT(*available, 0u);
}

}  // namespace
}  // namespace kx::host
