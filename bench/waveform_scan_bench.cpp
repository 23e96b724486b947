#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/collection.h"
#include "devices/records.h"
#include "engine/engine_context.h"
#include "engine/fresh_pages.h"
#include "engine/run_buffers.h"
#include "engine/transfer_data.h"
#include "memory_state.h"
#include "same_bytes_copy.h"
#include "script/script_driver.h"
#include "sim/sim_config.h"
#include "sim/sim_driver.h"

namespace kx {
namespace {

// The boards a scan runs on: the scripted driver (a ramp, no signals to compute), the
// simulated board's built-in device 1 (a sine, a square, a triangle, noise, two loopbacks
// and DC on the other inputs) and a simulated board with a sine on each of 16 inputs. The
// simulated ones run in virtual time and convert the whole scan at its first check.
enum class Board : int64_t { Scripted = 0, BuiltIn = 1, Sines16 = 2 };

sim::SimConfig SixteenSines() {
  sim::BoardConfig board{1, 206, {}, sim::Pfi0Config{}};
  for (int16_t c = 0; c < 16; ++c) {
    board.inputs.push_back(
        {c, sim::SignalConfig{sim::SignalKind::Sine, 1.0 + c * 0.5, 0.0, 3.0 + c, c * 20.0, 0}});
  }
  sim::SimConfig config;
  config.boards = {board};
  return config;
}

std::unique_ptr<Driver> MakeDriver(Board board, int64_t samples) {
  if (board == Board::Scripted) return std::make_unique<ScriptDriver>();
  sim::SimConfig config = board == Board::BuiltIn ? sim::DefaultConfig() : SixteenSines();
  config.clock = sim::ClockMode::VirtualTime;
  config.samplesPerCheck = static_cast<int32_t>(samples);
  return std::make_unique<sim::SimDriver>(config);
}

// The engine with no face and no control: the scan is complete at its first poll.
class BenchContext : public EngineContext {
 public:
  BenchContext(Board board, int16_t channels, int32_t samples)
      : channels_(channels), driver_(MakeDriver(board, int64_t{channels} * samples)) {
    run_.activeDevice = 1;
    run_.ioType = 1;
    run_.rate = 100000;
    run_.numSamples = samples;
  }
  // Fresh records, so that each run builds new arrays as a host's acquisitions do.
  void freshChannels() {
    records_ = Collection::Create();
    for (int16_t c = 0; c < channels_; ++c) {
      auto record = std::make_shared<KestrixDAQChannel>();
      record->Number = Variant(static_cast<int16_t>(c % 16));
      record->AIGain = Variant(int16_t{1});
      records_->Add(Variant(record), std::to_string(c));
    }
  }
  // The last run's arrays go, so that their memory is free for the next part.
  void dropChannels() { records_.reset(); }
  Driver& driver() override { return *driver_; }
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
  std::unique_ptr<Driver> driver_;
  RunSettings run_;
  Locale locale_ = Locale::C();
  std::shared_ptr<Collection> records_;
};

// A completed scan of k channels x n samples: the buffers mapped and their pages brought
// in, the scan started and polled (the board fills), demultiplexed, scaled to volts and
// stored in the channel records. Paired with its yardstick, which moves the same bytes
// with the same page strategy and threads: the bytes of the run's buffers (raw and
// volts) copied from resident memory into a fresh mapping on a 2 MiB boundary, offered
// large pages, on as many threads as the job brings its pages in with.
void BM_Scan(benchmark::State& state) {
  const auto board = static_cast<Board>(state.range(0));
  const auto k = static_cast<int16_t>(state.range(1));
  const auto n = static_cast<int32_t>(state.range(2));
  BenchContext ctx(board, k, n);
  const size_t bytes = RunBufferBytes(static_cast<size_t>(k), static_cast<size_t>(n));
  const std::vector<std::byte> source(bytes, std::byte{1});
  const size_t threads = PreparationThreads(bytes);
  std::unique_ptr<bench::LargePageMapping> target;
  bench::PairedRun run;
  run.prepare = [&] { ctx.freshChannels(); };
  run.job = [&] { benchmark::DoNotOptimize(TransferData(ctx)); };
  run.yardstick = [&] {
    target = std::make_unique<bench::LargePageMapping>(bytes);
    bench::CopyOnThreads(source, target->bytes(), threads);
    benchmark::DoNotOptimize(target->bytes().data());
    benchmark::ClobberMemory();
  };
  run.after = [&] {
    ctx.dropChannels();
    target.reset();
  };
  bench::RunPaired(state, bench::Pages::Fresh, run);
  state.counters["threads"] = static_cast<double>(threads);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

// Every size of the numpy comparison on the scripted driver; the realistic boards at
// 16 x 10^6.
void ScanSizes(benchmark::internal::Benchmark* b) {
  for (int64_t k : {1, 4, 16, 64}) {
    for (int64_t n : {100'000, 1'000'000, 10'000'000}) {
      if (k * n <= 160'000'000) b->Args({0, k, n});
    }
  }
  b->Args({1, 16, 1'000'000});
  b->Args({2, 16, 1'000'000});
}

BENCHMARK(BM_Scan)
    ->Apply(ScanSizes)
    ->ArgNames({"board", "channels", "samples"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

}  // namespace
}  // namespace kx
