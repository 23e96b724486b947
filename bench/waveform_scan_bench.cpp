#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "automation/collection.h"
#include "devices/records.h"
#include "engine/engine_context.h"
#include "engine/transfer_data.h"
#include "memory_state.h"
#include "script/script_driver.h"

namespace kx {
namespace {

// The engine with no face and no control, over the scripted driver, which answers at
// once: the scan is complete at its first poll.
class BenchContext : public EngineContext {
 public:
  BenchContext(int16_t channels, int32_t samples) : channels_(channels) {
    run_.activeDevice = 1;
    run_.ioType = 1;
    run_.rate = 1000;
    run_.numSamples = samples;
  }
  // Fresh records, so that each run builds new arrays as a host's acquisitions do.
  void freshChannels() {
    records_ = Collection::Create();
    for (int16_t c = 0; c < channels_; ++c) {
      auto record = std::make_shared<KestrixDAQChannel>();
      record->Number = Variant(c);
      record->AIGain = Variant(int16_t{1});
      records_->Add(Variant(record), std::to_string(c));
    }
  }
  // The last run's arrays go, so that their memory is free for the next part.
  void dropChannels() { records_.reset(); }
  Driver& driver() override { return driver_; }
  const RunSettings& settings() const override { return run_; }
  Collection& channels() override { return *records_; }
  const Locale& locale() const override { return locale_; }
  void setStatus(std::string) override {}
  int32_t shownChannel() const override { return 1; }
  void setVoltageText(std::string) override {}
  void enableSettings(bool) override {}
  void bringToFront(FaceButton) override {}
  void fire(EngineEvent) override {}
  void yield() override {}
  bool cancelRequested() override { return false; }
  void clearCancelRequest() override {}
  void requestCancel() override {}

 private:
  int16_t channels_;
  ScriptDriver driver_;
  RunSettings run_;
  Locale locale_ = Locale::C();
  std::shared_ptr<Collection> records_;
};

// A completed scan of k channels x n samples: the buffers made, the scan started and
// polled, demultiplexed, scaled to volts and stored in the channel records. Paired with
// its yardstick: the result's bytes (k x n doubles) copied into newly allocated memory
// (its free not timed), in the same memory state.
void BM_ScanDemuxScaleStore(benchmark::State& state) {
  const auto k = static_cast<int16_t>(state.range(0));
  const auto n = static_cast<int32_t>(state.range(1));
  const auto pages = static_cast<bench::Pages>(state.range(2));
  const size_t doubles = size_t{static_cast<uint16_t>(k)} * static_cast<size_t>(n);
  BenchContext ctx(k, n);
  const std::vector<double> source(doubles, 1.0);
  std::unique_ptr<double[]> target;
  bench::PairedRun run;
  run.prepare = [&] { ctx.freshChannels(); };
  run.job = [&] { benchmark::DoNotOptimize(TransferData(ctx)); };
  run.yardstick = [&] {
    target.reset(new double[doubles]);
    std::memcpy(target.get(), source.data(), doubles * sizeof(double));
    benchmark::DoNotOptimize(target.get());
    benchmark::ClobberMemory();
  };
  run.after = [&] {
    ctx.dropChannels();
    target.reset();
  };
  bench::RunPaired(state, pages, run);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(doubles * sizeof(double)));
}

// Small scans take many iterations for a steady median; the largest take few.
void ScanSizes(benchmark::internal::Benchmark* b) {
  for (int64_t pages : {0, 1}) b->Args({16, 1'000'000, pages});
  for (int64_t k : {1, 4, 16, 64}) {
    for (int64_t n : {100'000, 1'000'000, 10'000'000}) {
      if (k * n > 160'000'000 || (k == 16 && n == 1'000'000)) continue;
      b->Args({k, n, 0});
    }
  }
}

void Iterations(benchmark::internal::Benchmark* b) {
  b->ArgNames({"channels", "samples", "touched"})->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ScanDemuxScaleStore)->Apply(ScanSizes)->Apply(Iterations)->Iterations(9);

}  // namespace
}  // namespace kx
