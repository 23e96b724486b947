// A failure at every call of a double-buffered recording, on the scripted driver and on
// the simulated board. A reader runs once as it should; its log gives the calls it
// makes. Then each call in turn fails, and the reader, which stops at the first failure
// and clears in every case, must have copied exactly the halves it copied before that
// call, unchanged; and once the board is cleared the next recording on the same driver
// makes the same calls with the same statuses as the first.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "log/logging_driver.h"
#include "logged_host.h"
#include "script/script_driver.h"
#include "sim/sim_config.h"
#include "sim/sim_driver.h"

namespace kx::test {
namespace {

constexpr int32_t kHalf = 4;  // two scans of two channels
constexpr size_t kHalves = 3;

// A fault for the `occurrence`th call (from 0) of `call`.
struct Fault {
  std::string call;
  int32_t occurrence;
};

struct Backend {
  std::string name;
  std::function<std::unique_ptr<Driver>(const std::optional<Fault>&)> make;
};

std::unique_ptr<Driver> Scripted(const std::optional<Fault>& fault) {
  auto d = std::make_unique<ScriptDriver>();
  d->polls(2);
  if (fault) d->fail(fault->call, kInjected, fault->occurrence, 1);
  return d;
}

std::unique_ptr<Driver> Simulated(const std::optional<Fault>& fault) {
  sim::SimConfig config = sim::DefaultConfig();
  config.clock = sim::ClockMode::VirtualTime;
  if (fault) config.faults.push_back({fault->call, kInjected, fault->occurrence, 1});
  return std::make_unique<sim::SimDriver>(config, [](std::string_view) {});
}

// What one recording did: the samples of the halves it copied, the first call that
// failed and the calls it made.
struct Recording {
  std::vector<int16_t> samples;
  std::optional<std::string> failed;
  std::vector<std::string> log;
};

// A reader as a recorder is one: it turns double buffering on, starts a scan, asks for
// each half and copies it, stops at the first failure or stop, and clears in every case.
Recording Record(Driver& inner) {
  Recording r;
  LoggingDriver d(inner, [&r](std::string line) { r.log.push_back(std::move(line)); });
  const auto ok = [&r](const char* call, int16_t status) {
    if (status != 0 && !r.failed) r.failed = std::string(call) + " " + std::to_string(status);
    return status == 0;
  };
  std::vector<int16_t> ring(2 * kHalf), half(kHalf);
  const int16_t channels[] = {0, 1}, gains[] = {1, 1};
  if (ok("DAQ_Ring_Config", d.DAQ_Ring_Config(1, 1)) &&
      ok("SCAN_Setup", d.SCAN_Setup(1, 2, channels, gains)) &&
      ok("SCAN_Start", d.SCAN_Start(1, ring, 2 * kHalf, 3, 10, 3, 0))) {
    for (int polls = 0; r.samples.size() < kHalves * kHalf && polls < 100; ++polls) {
      int16_t ready = 0, stopped = 0;
      if (!ok("DAQ_Ring_Check", d.DAQ_Ring_Check(1, ready, stopped)) || stopped) break;
      if (!ready) continue;
      int32_t points = 0;
      if (!ok("DAQ_Ring_Transfer", d.DAQ_Ring_Transfer(1, half, kHalf, points, stopped)) || stopped)
        break;
      r.samples.insert(r.samples.end(), half.begin(), half.begin() + points);
    }
  }
  ok("DAQ_Clear", d.DAQ_Clear(1));
  return r;
}

std::vector<std::string> LoggedCalls(const std::vector<std::string>& log) {
  std::vector<std::string> calls;
  for (const std::string& line : log) calls.emplace_back(FunctionOf(line));
  return calls;
}

class RingFaultSweep : public ::testing::TestWithParam<Backend> {};

TEST_P(RingFaultSweep, EveryCallFailsInTurn) {
  const Backend& backend = GetParam();
  const Recording baseline = Record(*backend.make(std::nullopt));
  ASSERT_FALSE(baseline.failed) << *baseline.failed;
  ASSERT_EQ(baseline.samples.size(), kHalves * kHalf);
  const std::vector<std::string> calls = LoggedCalls(baseline.log);
  for (size_t i = 0; i < calls.size(); ++i) {
    const auto occurrence =
        static_cast<int32_t>(std::count(calls.begin(), calls.begin() + i, calls[i]));
    SCOPED_TRACE(backend.name + ": call " + std::to_string(i) + " " + calls[i] + " #" +
                 std::to_string(occurrence));
    const std::unique_ptr<Driver> driver = backend.make(Fault{calls[i], occurrence});
    const Recording r = Record(*driver);
    EXPECT_EQ(r.failed, calls[i] + " " + std::to_string(kInjected));
    const auto copied = std::count(calls.begin(), calls.begin() + i, "DAQ_Ring_Transfer");
    ASSERT_EQ(r.samples.size(), static_cast<size_t>(copied * kHalf));
    EXPECT_TRUE(std::equal(r.samples.begin(), r.samples.end(), baseline.samples.begin()))
        << "a half copied before the failure differs";
    // A failed clear did nothing: the board still runs until cleared.
    if (calls[i] == "DAQ_Clear") {
      EXPECT_EQ(driver->DAQ_Clear(1), 0);
    }
    EXPECT_EQ(Record(*driver).log, baseline.log) << "the recording after the failure differs";
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, RingFaultSweep,
                         ::testing::Values(Backend{"Scripted", Scripted},
                                           Backend{"Simulated", Simulated}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kx::test
