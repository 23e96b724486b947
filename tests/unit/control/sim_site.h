#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/dispatch.h"
#include "control/fakes.h"
#include "core/analog_io.h"
#include "devices/records.h"
#include "sim/sim_driver.h"
#include "toolkit/user_input.h"

namespace kx::test {

// One step of a 12-bit reading over +/-10 V.
inline constexpr double kStep = 20.0 / 4096;

// The built-in boards in virtual time, each check advancing `perCheck` samples, with
// `change` applied.
inline sim::SimConfig VirtualBoards(std::function<void(sim::SimConfig&)> change = {},
                                    int32_t perCheck = 100) {
  sim::SimConfig config = sim::DefaultConfig();
  config.clock = sim::ClockMode::VirtualTime;
  config.samplesPerCheck = perCheck;
  if (change) change(config);
  return config;
}

// A host whose driver is the simulated board, its error report lines kept.
class SimSite : public FakeSite {
 public:
  explicit SimSite(const sim::SimConfig& config, const sim::SimClock* clock = nullptr)
      : sim(
            config, [this](std::string_view line) { reports.emplace_back(line); }, clock) {}
  Driver& driver() override { return sim; }

  std::vector<std::string> reports;
  sim::SimDriver sim;
};

// A second host on the board of another: two controls on one board.
class SharedBoardSite : public FakeSite {
 public:
  explicit SharedBoardSite(Driver& board) : board_(board) {}
  Driver& driver() override { return board_; }

 private:
  Driver& board_;
};

inline void Put(AnalogIO& c, const char* name, Variant value) {
  const Variant args[] = {std::move(value)};
  ASSERT_TRUE(HostInvokeByName(c, name, MemberKind::Put, args).ok()) << name;
}

inline Variant Call(AnalogIO& c, const char* name) {
  const CallResult r = HostInvokeByName(c, name, MemberKind::Method, {});
  EXPECT_TRUE(r.ok()) << name;
  return r.value;
}

inline Variant Get(AnalogIO& c, const char* name) {
  const CallResult r = HostInvokeByName(c, name, MemberKind::Get, {});
  EXPECT_TRUE(r.ok()) << name;
  return r.value;
}

inline std::shared_ptr<KestrixDAQChannel> Channel(AnalogIO& c, int32_t index) {
  return ObjectAs<KestrixDAQChannel>(c.Channels()->Item(Variant(index)));
}

inline std::string Status(AnalogIO& c) { return c.faceForm().find("lblStatus")->caption(); }

// The user presses an element of the face.
inline void Press(AnalogIO& c, const char* element) {
  tk::Press(c.faceForm(), *c.faceForm().find(element));
}

// Device 1, a waveform acquisition of `samples` per channel at `rate` from `channels`.
inline void AcquireSetup(AnalogIO& c, const char* channels, double rate, int32_t samples) {
  Put(c, "ActiveDevice", Variant(int32_t{1}));
  Put(c, "IOType", Variant(int32_t{1}));
  Put(c, "IOFunction", Variant(int32_t{0}));
  Put(c, "ChannelString", Variant(channels));
  Put(c, "Rate", Variant(rate));
  Put(c, "NumSamples", Variant(samples));
}

// What the record at `index` holds after a waveform acquisition.
inline std::vector<double> Volts(AnalogIO& c, int32_t index) {
  const DoubleArray* a = Channel(c, index)->Data.get<DoubleArray>();
  EXPECT_NE(a, nullptr) << "record " << index << " holds no array";
  return a ? a->items.toVector() : std::vector<double>{};
}

// The frequency of a periodic signal sampled every `period` seconds, from its rising
// crossings of `level`.
inline double Frequency(const std::vector<double>& v, double level, double period) {
  std::vector<size_t> at;
  for (size_t i = 1; i < v.size(); ++i)
    if (v[i - 1] < level && v[i] >= level) at.push_back(i);
  if (at.size() < 2) return 0.0;
  return static_cast<double>(at.size() - 1) /
         (static_cast<double>(at.back() - at.front()) * period);
}

// The number of rising crossings of `level`.
inline int Crossings(const std::vector<double>& v, double level) {
  int n = 0;
  for (size_t i = 1; i < v.size(); ++i) n += v[i - 1] < level && v[i] >= level;
  return n;
}

inline double Peak(const std::vector<double>& v) {
  double peak = 0.0;
  for (double x : v) peak = std::max(peak, std::abs(x));
  return peak;
}

}  // namespace kx::test
