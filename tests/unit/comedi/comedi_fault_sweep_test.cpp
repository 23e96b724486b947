// Every comedilib call of the backend, made to fail at each of its calls in each kind of
// operation: the failure reaches the caller as a status with a message of its own, no
// poll waits for a board that will not answer, and no command is left running.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "comedi/comedi_driver.h"
#include "comedi/comedi_status.h"
#include "comedi/failing_comedi.h"

namespace kx::test {
namespace {

using Statuses = std::vector<int16_t>;
using Scenario = std::function<Statuses(Driver&)>;

// Polls as the engine does, a bounded number of times.
template <class Check>
int16_t Poll(Check check) {
  int16_t stopped = 0, status = 0;
  for (int i = 0; i < 1000 && stopped == 0 && status == 0; ++i) status = check(stopped);
  EXPECT_TRUE(stopped != 0 || status != 0) << "the poll never ended";
  return status;
}

Statuses Acquire(Driver& d) {
  Statuses s;
  int16_t timebase = 0, interval = 0;
  int32_t retrieved = 0;
  std::vector<int16_t> raw(3000);
  std::vector<double> volts(3000);
  s.push_back(d.DAQ_Rate(1000, 0, timebase, interval));
  s.push_back(d.DAQ_Start(1, 0, 1, raw, 3000, timebase, interval));
  if (s.back() == 0)
    s.push_back(Poll([&](int16_t& stopped) { return d.DAQ_Check(1, stopped, retrieved); }));
  s.push_back(d.DAQ_VScale(1, 0, 1, 1.0, 0.0, 3000, raw, volts));
  s.push_back(d.DAQ_Clear(1));
  return s;
}

Statuses Scan(Driver& d) {
  Statuses s;
  const int16_t channels[] = {0, 1};
  const int16_t gains[] = {1, 2};
  int16_t timebase = 0, interval = 0;
  int32_t retrieved = 0;
  std::vector<int16_t> raw(4000);
  s.push_back(d.DAQ_Rate(10000, 0, timebase, interval));
  s.push_back(d.SCAN_Setup(1, 2, channels, gains));
  s.push_back(d.SCAN_Start(1, raw, 4000, timebase, interval, 0, 0));
  if (s.back() == 0)
    s.push_back(Poll([&](int16_t& stopped) { return d.DAQ_Check(1, stopped, retrieved); }));
  s.push_back(d.SCAN_Demux(raw, 4000, 2, 0));
  s.push_back(d.DAQ_Clear(1));
  return s;
}

Statuses Generate(Driver& d) {
  Statuses s;
  const std::vector<double> volts = {0.0, 1.0, -1.0, 2.5};
  std::vector<int16_t> raw(4);
  const int16_t channels[] = {1};
  int16_t timebase = 0;
  int32_t interval = 0, iterations = 0, points = 0;
  s.push_back(d.WFM_Scale(1, 1, 4, 1.0, volts, raw));
  s.push_back(d.WFM_Load(1, 1, channels, raw, 4, 3, 0));
  s.push_back(d.WFM_Rate(1000, 0, timebase, interval));
  s.push_back(d.WFM_ClockRate(1, 1, 0, timebase, interval, 0));
  s.push_back(d.WFM_Group_Control(1, 1, 1));
  if (s.back() == 0)
    s.push_back(
        Poll([&](int16_t& stopped) { return d.WFM_Check(1, 1, stopped, iterations, points); }));
  s.push_back(d.WFM_Group_Control(1, 1, 0));
  s.push_back(d.AO_VWrite(1, 1, 0.0));
  return s;
}

Statuses Record(Driver& d) {
  Statuses s;
  int16_t timebase = 0, interval = 0, ready = 0, stopped = 0;
  int32_t points = 0;
  std::vector<int16_t> ring(4096), half(2048);
  s.push_back(d.DAQ_Rate(1000, 0, timebase, interval));
  s.push_back(d.DAQ_Ring_Config(1, 1));
  s.push_back(d.DAQ_Start(1, 0, 1, ring, 4096, timebase, interval));
  for (int halves = 0; halves < 3 && s.back() == 0;) {
    s.push_back(Poll([&](int16_t& done) {
      const int16_t status = d.DAQ_Ring_Check(1, ready, stopped);
      done = ready || stopped;
      return status;
    }));
    if (s.back() == 0) s.push_back(d.DAQ_Ring_Transfer(1, half, 2048, points, stopped));
    halves += points > 0;
  }
  s.push_back(d.DAQ_Clear(1));
  return s;
}

const std::vector<std::pair<const char*, Scenario>> kScenarios = {
    {"query",
     [](Driver& d) {
       int32_t code = 0;
       return Statuses{d.Get_DAQ_Device_Info(1, kInfoDeviceTypeCode, code)};
     }},
    {"single point",
     [](Driver& d) {
       double volts = 0;
       return Statuses{d.AI_VRead(1, 0, 1, volts), d.AO_VWrite(1, 0, 1.0)};
     }},
    {"acquisition", Acquire},
    {"scan", Scan},
    {"generation", Generate},
    {"recording", Record},
};

// A status the backend returns has a message of its own, not the catch-all of a number
// that nobody gave a meaning.
bool Named(int16_t status) {
  return comedi::StatusMessage(status) ||
         board::StatusMessage(status) != "Error status of the board";
}

// Calls whose failure can look like success: a subdevice comedilib does not find is one
// the board does not have, and closing happens when the driver ends, with nobody to tell.
bool MayPassUnseen(const std::string& call) { return call == "findSubdevice" || call == "close"; }

TEST(ComediFaultSweep, EveryFailingCallIsAStatusAndLeavesNothingRunning) {
  for (const auto& [name, scenario] : kScenarios) {
    FailingComedi clean;
    {
      comedi::ComediDriver d(clean, {}, [](std::string_view) {});
      for (int16_t s : scenario(d)) ASSERT_EQ(s, 0) << name << " without a failure";
    }
    for (const auto& [call, count] : clean.calls) {
      for (int k = 1; k <= count; ++k) {
        SCOPED_TRACE(std::string(name) + ": call " + std::to_string(k) + " of " + call);
        FailingComedi api;
        api.failing = call;
        api.failOn = k;
        Statuses statuses;
        {
          comedi::ComediDriver d(api, {}, [](std::string_view) {});
          statuses = scenario(d);
        }
        bool seen = false;
        for (int16_t s : statuses) {
          seen = seen || s != 0;
          EXPECT_TRUE(s == 0 || Named(s)) << "status " << s;
        }
        EXPECT_TRUE(seen || MayPassUnseen(call));
        if (call != "cancel") {
          EXPECT_EQ(api.running, 0);
        }
      }
    }
  }
}

TEST(ComediFaultSweep, ErrorNumbersMapToStatusesAUserCanActOn) {
  const std::pair<int, int16_t> cases[] = {
      {ENOENT, board::status::kNoBoard},    {EACCES, comedi::status::kNoAccess},
      {EBUSY, comedi::status::kBusy},       {ENODEV, comedi::status::kDeviceGone},
      {EPIPE, comedi::status::kOverrun},    {EINVAL, comedi::status::kRefused},
      {ENOMEM, comedi::status::kComedilib},
  };
  for (const auto& [error, status] : cases) {
    EXPECT_EQ(comedi::StatusOfError(error), status) << "errno " << error;
    EXPECT_TRUE(Named(status));
  }
  EXPECT_EQ(ErrorReportText(comedi::status::kBusy, "DAQ_Start"),
            "DAQ_Start: status -10441: The board is in use by another process");
}

// The one lookup every host takes a status's words from knows each backend's statuses:
// the ten of real boards, the simulated board's that the Comedi backend shares, and the
// ring's overrun.
TEST(ComediFaultSweep, EveryStatusOfTheBackendHasItsWordsInTheOneLookup) {
  for (int16_t code = comedi::status::kComedilib; code <= comedi::status::kNoAccess; ++code) {
    ASSERT_TRUE(comedi::StatusMessage(code)) << code;
    EXPECT_EQ(DriverStatusMessage(code), *comedi::StatusMessage(code));
  }
  EXPECT_EQ(DriverStatusMessage(board::status::kBadRate), "The board cannot run at this rate");
  EXPECT_EQ(DriverStatusMessage(kRingOverrunStatus), board::StatusMessage(kRingOverrunStatus));
  EXPECT_EQ(DriverStatusMessage(0), "");
}

// A board unplugged during an acquisition: the poll ends with a status, and clearing
// finds the board gone and holds no command of it.
TEST(ComediFaultSweep, ABoardThatGoesDuringARunEndsIt) {
  FailingComedi api;
  api.failing = "bufferContents";
  api.failOn = 2;
  api.vanish = true;
  comedi::ComediDriver d(api, {}, [](std::string_view) {});
  int16_t timebase = 0, interval = 0, stopped = 0;
  int32_t retrieved = 0;
  std::vector<int16_t> raw(10000);
  ASSERT_EQ(d.DAQ_Rate(1000, 0, timebase, interval), 0);
  ASSERT_EQ(d.DAQ_Start(1, 0, 1, raw, 10000, timebase, interval), 0);
  EXPECT_EQ(d.DAQ_Check(1, stopped, retrieved), 0);
  EXPECT_EQ(retrieved, 2048);
  EXPECT_EQ(d.DAQ_Check(1, stopped, retrieved), comedi::status::kDeviceGone);
  EXPECT_EQ(d.DAQ_Clear(1), board::status::kNoBoard);
  int32_t code = 0;
  EXPECT_EQ(d.Get_DAQ_Device_Info(1, kInfoDeviceTypeCode, code), board::status::kNoBoard);
}

}  // namespace
}  // namespace kx::test
