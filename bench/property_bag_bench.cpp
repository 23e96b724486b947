#include <benchmark/benchmark.h>

#include <string>

#include "automation/property_bag.h"

namespace kx {
namespace {

// A control restored from a document of `count` entries: the bag is filled, then every
// name is looked up in another case.
void BM_FillAndReadBag(benchmark::State& state) {
  MemoryPropertyBag::Entries entries;
  for (int64_t i = 0; i < state.range(0); ++i) {
    entries.emplace_back("Entry" + std::to_string(i), Variant(1.0));
  }
  for (auto _ : state) {
    const MemoryPropertyBag bag(entries);
    for (const auto& [name, value] : entries) {
      benchmark::DoNotOptimize(bag.find("ENTRY" + name.substr(5)));
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FillAndReadBag)->RangeMultiplier(8)->Range(1 << 8, 150000)->Complexity();

}  // namespace
}  // namespace kx
