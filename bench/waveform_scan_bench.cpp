#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "automation/collection.h"
#include "devices/records.h"
#include "engine/engine_context.h"
#include "engine/transfer_data.h"
#include "script/script_driver.h"

namespace kx {
namespace {

constexpr int16_t kChannels = 16;
constexpr int32_t kSamples = 1'000'000;

// The engine with no face and no control, over the scripted driver, which answers at
// once: the scan is complete at its first poll.
class BenchContext : public EngineContext {
 public:
  BenchContext() {
    run_.device = 1;
    run_.ioType = 1;
    run_.rate = 1000;
    run_.numSamples = kSamples;
  }
  // Fresh records, so that each run builds new arrays as a host's acquisitions do.
  void freshChannels() {
    records_ = Collection::Create();
    for (int16_t c = 0; c < kChannels; ++c) {
      auto record = std::make_shared<KestrixDAQChannel>();
      record->Number = Variant(c);
      record->AIGain = Variant(int16_t{1});
      records_->Add(Variant(record), std::to_string(c));
    }
  }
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
  ScriptDriver driver_;
  RunSettings run_;
  Locale locale_ = Locale::C();
  std::shared_ptr<Collection> records_;
};

// A completed scan of 16 channels x 1 000 000 samples: demultiplexed, scaled to volts
// and stored in the channel records (the buffers, the start and the poll included).
void BM_ScanDemuxScaleStore(benchmark::State& state) {
  BenchContext ctx;
  for (auto _ : state) {
    state.PauseTiming();
    ctx.freshChannels();  // the previous run's arrays go outside the timing
    state.ResumeTiming();
    benchmark::DoNotOptimize(TransferData(ctx));
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kChannels} * kSamples *
                          int64_t{sizeof(double)});
}
BENCHMARK(BM_ScanDemuxScaleStore)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: the result's bytes (16 000 000 doubles) copied into memory allocated
// for the purpose, as the results are new arrays.
void BM_MemcpyResultIntoFreshMemory(benchmark::State& state) {
  const size_t n = size_t{kChannels} * kSamples;
  const std::vector<double> source(n, 1.0);
  for (auto _ : state) {
    std::unique_ptr<double[]> target(new double[n]);
    std::memcpy(target.get(), source.data(), n * sizeof(double));
    benchmark::DoNotOptimize(target.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(n * sizeof(double)));
}
BENCHMARK(BM_MemcpyResultIntoFreshMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kx
