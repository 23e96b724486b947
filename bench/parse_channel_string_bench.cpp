#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "automation/locale.h"
#include "core/analog_io.h"
#include "core/site.h"
#include "memory_state.h"
#include "script/script_driver.h"
#include "toolkit/event_queue.h"
#include "toolkit/form.h"

namespace kx {
namespace {

class QuietModal : public tk::ModalRunner {
 public:
  void runModal(tk::Form& dialog) override { dialog.setVisible(false); }
};

// A host that asks nothing of the control beyond its channels.
class BenchSite : public Site {
 public:
  Driver& driver() override { return driver_; }
  void propertyChanged(std::string_view) override {}
  const Locale& locale() const override { return locale_; }
  Date today() const override { return {}; }
  const MonotonicClock& clock() const override { return clock_; }
  void yield() override {}
  tk::ModalRunner& modal() override { return modal_; }

 private:
  ScriptDriver driver_;
  Locale locale_ = Locale::English();
  QuietModal modal_;
  SteadyClock clock_;
};

// "from,from+step,...": count channels.
std::string ListOf(int32_t from, int32_t step, int32_t count) {
  std::string s;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) s += ',';
    s += std::to_string(from + i * step);
  }
  return s;
}

void ReportPerChannel(benchmark::State& state, int32_t channels) {
  state.SetItemsProcessed(state.iterations() * channels);
  state.counters["per_channel"] = benchmark::Counter(
      static_cast<double>(channels),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A fresh control parses a list of n channels.
void BM_FirstParse(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const Variant list(ListOf(0, 1, n));
  BenchSite site;
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<AnalogIO> control = AnalogIO::Create(site);
    state.ResumeTiming();
    control->SetChannelString(list);
    benchmark::DoNotOptimize(control->Channels()->Count());
    state.PauseTiming();
    control.reset();
    state.ResumeTiming();
  }
  ReportPerChannel(state, n);
}

// n channels, then a string that keeps the upper half and names n/2 new ones.
void BM_Reparse(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const int32_t half = n / 2;
  const Variant first(ListOf(0, 1, n));
  const Variant second(ListOf(n - half, 1, half) + "," + ListOf(-1, -1, half));
  BenchSite site;
  std::shared_ptr<AnalogIO> control = AnalogIO::Create(site);
  for (auto _ : state) {
    state.PauseTiming();
    control->SetChannelString(Variant(""));
    control->SetChannelString(first);
    state.ResumeTiming();
    control->SetChannelString(second);
    benchmark::DoNotOptimize(control->Channels()->Count());
  }
  ReportPerChannel(state, n);
}

BENCHMARK(BM_FirstParse)->Arg(10)->Arg(1000)->Arg(4096)->Arg(16384)->Arg(32767);
BENCHMARK(BM_Reparse)->Arg(10)->Arg(1000)->Arg(4096)->Arg(16384)->Arg(32767);

// The time per channel of a parse at 32 767 channels against one at 1 000, the two
// timed in the same iteration (bench::RunPaired), so that a shared machine's load
// cancels out: `ratio` x 1000 / 32767 is how much more a channel costs in the large
// parse (1 for a parse that is linear). `reparse`: the large and the small control
// hold their lists before, and are given the second strings of BM_Reparse.
constexpr int32_t kSmall = 1000;
constexpr int32_t kLarge = 32767;

struct ParseCase {
  BenchSite& site;
  Variant first, second;
  std::shared_ptr<AnalogIO> control;
  ParseCase(BenchSite& s, int32_t n)
      : site(s),
        first(ListOf(0, 1, n)),
        second(ListOf(n - n / 2, 1, n / 2) + "," + ListOf(-1, -1, n / 2)) {}
  void prepare(bool reparse) {
    control.reset();
    control = AnalogIO::Create(site);
    if (reparse) control->SetChannelString(first);
  }
  void parse(bool reparse) {
    control->SetChannelString(reparse ? second : first);
    benchmark::DoNotOptimize(control->Channels()->Count());
  }
};

void BM_PerChannelLargeAgainstSmall(benchmark::State& state) {
  const bool reparse = state.range(0) != 0;
  const auto pages = static_cast<bench::Pages>(state.range(1));
  BenchSite site;
  ParseCase large(site, kLarge), small(site, kSmall);
  bench::PairedRun run;
  run.prepare = [&] {
    large.prepare(reparse);
    small.prepare(reparse);
  };
  run.job = [&] { large.parse(reparse); };
  run.yardstick = [&] { small.parse(reparse); };
  bench::RunPaired(state, pages, run);
  state.counters["per_channel_ratio"] =
      state.counters["ratio"] * static_cast<double>(kSmall) / static_cast<double>(kLarge);
}
BENCHMARK(BM_PerChannelLargeAgainstSmall)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"reparse", "touched"})
    ->UseManualTime()
    ->Iterations(15);

}  // namespace
}  // namespace kx
