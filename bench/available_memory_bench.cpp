#include <benchmark/benchmark.h>

#include "host/available_memory.h"

namespace kx {
namespace {

// What the hosts that refuse a run too large for the memory left (the command line, the
// shell, the workbench, the Python module) pay for it once per run: /proc/meminfo, the
// process's control groups and each group's limit and usage read afresh. The embedding
// SDK does not ask, so this is part of what an acquisition through the Python module
// costs beyond the same one through the SDK (bench/python_acquire.py).
void BM_AvailableMemory(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(host::AvailableMemory());
}
BENCHMARK(BM_AvailableMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kx
