#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/sim_clock.h"
#include "sim/sim_config.h"
#include "sim/sim_driver.h"

namespace kx::sim::test {

// One code of a 12-bit board at gain 1.
inline constexpr double kStep = 20.0 / 4096;

// A clock that a test moves by hand, from `start`.
class HandClock : public SimClock {
 public:
  explicit HandClock(Nanos start) : now_(start) {}
  Nanos now() const override { return now_.load(); }
  void set(Nanos t) { now_.store(t); }

 private:
  std::atomic<Nanos> now_;
};

// The built-in boards in virtual time, each check advancing `perCheck` samples.
inline SimConfig VirtualDefault(int32_t perCheck = 100) {
  SimConfig config = DefaultConfig();
  config.clock = ClockMode::VirtualTime;
  config.samplesPerCheck = perCheck;
  return config;
}

// A driver whose error report lines are kept.
struct Sim {
  explicit Sim(const SimConfig& config)
      : driver(config, [this](std::string_view line) { reports.emplace_back(line); }) {}
  std::vector<std::string> reports;
  SimDriver driver;
};

// Polls until the acquisition of device 1 stops (at most `limit` checks); the number of
// checks it took.
inline int CheckUntilStopped(Driver& d, int limit = 100000) {
  int16_t stopped = 0;
  int32_t retrieved = 0;
  int checks = 0;
  while (!stopped && checks < limit) {
    if (d.DAQ_Check(1, stopped, retrieved) != 0) break;
    ++checks;
  }
  return checks;
}

// The number of rising crossings of `level` in `volts`.
inline int RisingCrossings(const std::vector<double>& volts, double level) {
  int n = 0;
  for (size_t i = 1; i < volts.size(); ++i) n += volts[i - 1] < level && volts[i] >= level;
  return n;
}

}  // namespace kx::sim::test
