#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "automation/locale.h"
#include "core/analog_io.h"
#include "core/site.h"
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

}  // namespace
}  // namespace kx
