/*
 * Times a job against a yardstick while the allocator is held in a chosen state. RunPaired sets up
 * malloc, runs both parts a few times without counting them, then times them back to back in each
 * iteration and reduces the collected seconds and page faults to medians. The malloc settings
 * apply to the whole process and stay in force after the run.
 */
#include "memory_state.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <stdexcept>
#include <vector>

namespace kx::bench {

namespace {

constexpr int kMapFrom = 128 * 1024;
constexpr int kWarmUps = 2;

long MinorFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// The vector is a copy, so sorting leaves the caller's order alone. An even count averages the
// middle two: 1, 3, 5, 9 gives 4.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t h = v.size() / 2;
  return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

struct Timed {
  double seconds;
  double faults;
};

Timed TimeOnce(const std::function<void()>& part) {
  const long faults = MinorFaults();
  const auto begin = std::chrono::steady_clock::now();
  part();
  const auto end = std::chrono::steady_clock::now();
  return {std::chrono::duration<double>(end - begin).count(),
          static_cast<double>(MinorFaults() - faults)};
}

void BetweenParts(Pages pages, const PairedRun& run) {
  // This has to come before the trim, which can only give back memory that is already freed.
  if (run.after) run.after();
  if (pages == Pages::Fresh) malloc_trim(0);
}

}  // namespace

std::string NameOf(Pages pages) { return pages == Pages::Fresh ? "fresh" : "touched"; }

void UsePages(Pages pages) {
  if (pages == Pages::Fresh) {
    // Setting the thresholds fixes them: glibc no longer moves them on its own.
    mallopt(M_MMAP_MAX, 1 << 16);
    mallopt(M_MMAP_THRESHOLD, kMapFrom);
    mallopt(M_TRIM_THRESHOLD, kMapFrom);
    malloc_trim(0);
  } else {
    // With mappings ruled out, large buffers come from the heap too, and the huge trim threshold
    // keeps its freed top resident.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
  }
}

void RunPaired(benchmark::State& state, Pages pages, const PairedRun& run) {
  UsePages(pages);
  std::vector<double> job, yardstick, ratio, jobFaults, yardstickFaults;
  auto timedPart = [&](const std::function<void()>& part) {
    if (run.prepare) run.prepare();
    const Timed t = TimeOnce(part);
    BetweenParts(pages, run);
    return t;
  };
  for (int i = 0; i < kWarmUps; ++i) {
    timedPart(run.job);
    timedPart(run.yardstick);
  }
  bool jobFirst = true;
  for (auto _ : state) {
    Timed a{}, b{};
    if (jobFirst) {
      a = timedPart(run.job);
      b = timedPart(run.yardstick);
    } else {
      b = timedPart(run.yardstick);
      a = timedPart(run.job);
    }
    jobFirst = !jobFirst;
    // Only the job's time is reported as the iteration's, so a benchmark calling this must be
    // registered with UseManualTime.
    state.SetIterationTime(a.seconds);
    job.push_back(a.seconds);
    yardstick.push_back(b.seconds);
    ratio.push_back(a.seconds / b.seconds);
    jobFaults.push_back(a.faults);
    yardstickFaults.push_back(b.faults);
  }
  state.counters["job_ms"] = Median(job) * 1e3;
  state.counters["yardstick_ms"] = Median(yardstick) * 1e3;
  state.counters["ratio"] = Median(ratio);
  state.counters["ratio_min"] = *std::min_element(ratio.begin(), ratio.end());
  state.counters["job_faults"] = Median(jobFaults);
  state.counters["yardstick_faults"] = Median(yardstickFaults);
  state.SetLabel(NameOf(pages) + " pages");
}

FreshMapping::FreshMapping(size_t bytes) : bytes_(bytes) {
  data_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // A throw here means the destructor never runs, so munmap is not given MAP_FAILED.
  if (data_ == MAP_FAILED) throw std::runtime_error("mmap failed");
}

FreshMapping::~FreshMapping() { munmap(data_, bytes_); }

}  // namespace kx::bench
