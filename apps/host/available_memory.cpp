#include "host/available_memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace kx::host {

namespace {

std::optional<uint64_t> Number(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end == text.data()) return std::nullopt;
  return value;
}

std::optional<uint64_t> MemAvailable(std::string_view meminfo) {
  constexpr std::string_view kKey = "MemAvailable:";
  const size_t at = meminfo.find(kKey);
  if (at == std::string_view::npos) return std::nullopt;
  const std::optional<uint64_t> kib = Number(meminfo.substr(at + kKey.size()));
  if (!kib) return std::nullopt;
  return *kib * 1024;
}

void KeepLeast(std::optional<uint64_t>& least, uint64_t candidate) {
  least = least ? std::min(*least, candidate) : candidate;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The folders of the process's memory control groups, its own first, then each one above
// it: the older hierarchy's memory controller under /sys/fs/cgroup/memory where a line
// names it, else the unified hierarchy's ("0::/path") under /sys/fs/cgroup. A folder
// that the process cannot see reads as no limit.
struct GroupFiles {
  std::vector<std::string> folders;
  std::string limitName, usageName;
};

GroupFiles GroupsUp(std::string root, std::string path, std::string limit, std::string usage) {
  GroupFiles files{{}, std::move(limit), std::move(usage)};
  for (;;) {
    files.folders.push_back(root + path);
    if (path.empty() || path == "/") return files;
    path.erase(path.rfind('/'));
  }
}

GroupFiles ProcessGroups() {
  std::istringstream lines(ReadAll("/proc/self/cgroup"));
  std::optional<std::string> unified;
  for (std::string line; std::getline(lines, line);) {
    const size_t first = line.find(':');
    const size_t second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    std::string path = line.substr(second + 1);
    if (controllers.empty()) {
      unified = std::move(path);
    } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
      return GroupsUp("/sys/fs/cgroup/memory", std::move(path), "memory.limit_in_bytes",
                      "memory.usage_in_bytes");
    }
  }
  if (!unified) return {};
  return GroupsUp("/sys/fs/cgroup", std::move(*unified), "memory.max", "memory.current");
}

}  // namespace

std::optional<uint64_t> AvailableMemory(const MemoryLimits& limits) {
  std::optional<uint64_t> least = MemAvailable(limits.meminfo);
  for (size_t i = 0; i < limits.groupCount; ++i) {
    const std::optional<uint64_t> limit = Number(limits.groups[i].limit);
    if (!limit) continue;  // "max": no limit at this level
    const uint64_t usage = Number(limits.groups[i].usage).value_or(0);
    KeepLeast(least, *limit > usage ? *limit - usage : 0);
  }
  if (limits.addressSpaceLimit) {
    const uint64_t cap = *limits.addressSpaceLimit;
    KeepLeast(least, cap > limits.mapped ? cap - limits.mapped : 0);
  }
  return least;
}

std::optional<uint64_t> AvailableMemory() {
  const std::string meminfo = ReadAll("/proc/meminfo");
  const GroupFiles files = ProcessGroups();
  std::vector<std::string> texts;
  texts.reserve(files.folders.size() * 2);
  for (const std::string& folder : files.folders) {
    texts.push_back(ReadAll(folder + "/" + files.limitName));
    texts.push_back(ReadAll(folder + "/" + files.usageName));
  }
  std::vector<MemoryLimits::Group> groups;
  for (size_t i = 0; i + 1 < texts.size(); i += 2) groups.push_back({texts[i], texts[i + 1]});
  MemoryLimits limits{meminfo, groups.data(), groups.size(), std::nullopt, 0};
  rlimit as{};
  if (getrlimit(RLIMIT_AS, &as) == 0 && as.rlim_cur != RLIM_INFINITY) {
    limits.addressSpaceLimit = static_cast<uint64_t>(as.rlim_cur);
    // The first field of statm: the pages the process maps now.
    const std::optional<uint64_t> pages = Number(ReadAll("/proc/self/statm"));
    limits.mapped = pages.value_or(0) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  }
  return AvailableMemory(limits);
}

}  // namespace kx::host
