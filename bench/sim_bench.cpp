#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <span>
#include <stdexcept>
#include <thread>
#include <vector>

#include "memory_state.h"
#include "same_bytes_copy.h"
#include "sim/shared_fill.h"
#include "sim/sim_config.h"
#include "sim/sim_driver.h"

namespace kx::sim {
namespace {

constexpr int16_t kChannels = 16;

void SetUpScan(SimDriver& d) {
  std::vector<int16_t> channels(kChannels), gains(kChannels, 1);
  std::iota(channels.begin(), channels.end(), int16_t{0});
  if (d.SCAN_Setup(1, kChannels, channels, gains) != 0) throw std::runtime_error("SCAN_Setup");
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Virtual time: 16 x 1 000 000 samples of the built-in signals, filled by one check into
// a raw buffer of fresh pages. Paired with its yardstick: the same 32 MB copied into
// fresh pages on as many threads as the fill uses, in the same iteration.
void BM_VirtualFill16x1M(benchmark::State& state) {
  SimConfig config = DefaultConfig();
  config.clock = ClockMode::VirtualTime;
  const int32_t total = kChannels * 1'000'000;
  const size_t bytes = static_cast<size_t>(total) * sizeof(int16_t);
  config.samplesPerCheck = total;
  SimDriver d(config);
  SetUpScan(d);
  const std::vector<int16_t> source(static_cast<size_t>(total), 1234);
  bool filled = true;
  bench::PairedRun run;
  run.job = [&] {
    bench::FreshMapping raw(bytes);
    const std::span<int16_t> samples(static_cast<int16_t*>(raw.data()), source.size());
    int16_t stopped = 0;
    int32_t retrieved = 0;
    d.SCAN_Start(1, samples, total, -3, 20, 3, 0);  // 1 MS/s
    d.DAQ_Check(1, stopped, retrieved);
    d.DAQ_Clear(1);
    filled = filled && stopped;
    benchmark::DoNotOptimize(raw.data());
  };
  run.yardstick = [&] {
    bench::FreshMapping target(bytes);
    bench::CopyOnThreads(std::as_bytes(std::span(source)),
                         {static_cast<std::byte*>(target.data()), bytes},
                         static_cast<size_t>(FillThreads(total)));
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  };
  bench::RunPaired(state, bench::Pages::Fresh, run);
  state.counters["threads"] = FillThreads(total);
  if (!filled) state.SkipWithError("not filled in one check");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_VirtualFill16x1M)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

// Real time: a 16-channel scan of half a second at an aggregate rate (samples per
// second), polled every millisecond as a host would. `lag_ms` is how much longer than
// the acquisition's own duration it took to complete (keeping pace: a few ms at most);
// `cpu_per_simulated_s` the CPU time of the process per simulated second.
void BM_RealTimeScan(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  SimDriver d(DefaultConfig());
  SetUpScan(d);
  int16_t timebase = 0, interval = 0;
  if (d.DAQ_Rate(rate, 0, timebase, interval) != 0) {
    state.SkipWithError("rate beyond the board");
    return;
  }
  const double seconds = 0.5;
  const auto total = static_cast<int32_t>(rate * seconds) / kChannels * kChannels;
  double lag = 0, cpu = 0;
  for (auto _ : state) {
    bench::FreshMapping raw(static_cast<size_t>(total) * sizeof(int16_t));
    const std::span<int16_t> samples(static_cast<int16_t*>(raw.data()), static_cast<size_t>(total));
    const double cpuBefore = CpuSeconds();
    const auto begin = std::chrono::steady_clock::now();
    d.SCAN_Start(1, samples, total, timebase, interval, 3, 0);
    int16_t stopped = 0;
    int32_t retrieved = 0;
    while (!stopped) {
      d.DAQ_Check(1, stopped, retrieved);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    d.DAQ_Clear(1);
    lag = wall - total / rate;
    cpu = (CpuSeconds() - cpuBefore) / (total / rate);
    state.SetIterationTime(wall);
  }
  state.counters["lag_ms"] = lag * 1000;
  state.counters["cpu_per_simulated_s"] = cpu;
}
BENCHMARK(BM_RealTimeScan)
    ->Arg(2'000'000)
    ->Arg(5'000'000)
    ->Arg(10'000'000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kx::sim
