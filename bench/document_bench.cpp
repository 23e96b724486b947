/*
 * Times ParseDocument on JSON text built in memory before the timed loop. One benchmark reads ever
 * longer lists of flat entries and reports how the time grows; the other expects a deeply nested
 * entry to be refused with an AutomationError. Both builders put their entries into the same
 * wrapper of a single control.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "automation/error.h"
#include "core/identifiers.h"
#include "host/document.h"

namespace kx::host {
namespace {

std::string DocumentAround(const std::string& entries) {
  return R"({"format": "KestrixDAQ document", "version": 1, "controls": [{"name": "AnalogIO1",
      "class": ")" +
         std::string(kAnalogIOClassId) + R"(", "entries": [)" + entries + "]}]}";
}

// A control with `count` entries of distinct names.
std::string ManyEntries(int64_t count) {
  std::string entries;
  for (int64_t i = 0; i < count; ++i) {
    if (i > 0) entries += ",\n";
    entries += R"({"name": "E)" + std::to_string(i) + R"(", "type": "I2", "value": 1})";
  }
  return DocumentAround(entries);
}

// One entry of VARIANT ARRAYs nested `levels` deep.
std::string DeepEntry(int64_t levels) {
  std::string entry = R"({"name": "Deep", )";
  // Each level leaves an object open inside an array, and the next type lands in that object. With
  // two levels the closing part is "}]}]" and then the "}" of the named entry.
  for (int64_t i = 0; i < levels; ++i)
    entry += R"("type": "VARIANT ARRAY", "lower": 0, "value": [{)";
  entry += R"("type": "I2", "value": 1)";
  for (int64_t i = 0; i < levels; ++i) entry += "}]";
  return DocumentAround(entry + "}");
}

void BM_ReadEntries(benchmark::State& state) {
  const std::string text = ManyEntries(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ParseDocument(text, "doc.json"));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadEntries)->RangeMultiplier(8)->Range(1 << 8, 150000)->Complexity();

void BM_RefuseDeepNesting(benchmark::State& state) {
  const std::string text = DeepEntry(state.range(0));
  for (auto _ : state) {
    try {
      ParseDocument(text, "doc.json");
      state.SkipWithError("a document nested this deep was read");
    } catch (const AutomationError&) {
    }
  }
}
BENCHMARK(BM_RefuseDeepNesting)->RangeMultiplier(10)->Range(100, 100000);

}  // namespace
}  // namespace kx::host
