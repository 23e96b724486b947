#include "library/library_driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "board/status_codes.h"
#include "driver_interface/worker_pool.h"

namespace kx::library {
namespace {

// The library reads its configuration once, when this program first calls it: a board
// in virtual time with a fault on the third single-point read.
const bool kConfigured = [] {
  char path[] = "/tmp/kx_library_test_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return false;
  close(fd);
  std::ofstream(path) << R"({"clock": "virtual", "samplesPerCheck": 10,
    "boards": [{"device": 1, "type": 206,
                "inputs": [{"channel": 0, "signal": "sine", "amplitude": 5, "frequency": 10},
                           {"channel": 14, "signal": "loopback", "output": 0}]}],
    "faults": [{"operation": "AI_VRead", "status": -10999, "after": 2, "count": 1}]})";
  setenv("KESTRIX_SIM_CONFIG", path, 1);
  return true;
}();

TEST(LibraryDriver, LoadedByNameItIsTheConfiguredBoard) {
  ASSERT_TRUE(kConfigured);
  LibraryDriver d;
  int32_t code = 0;
  EXPECT_EQ(d.Get_DAQ_Device_Info(1, 15300, code), 0);
  EXPECT_EQ(code, 206);
  EXPECT_EQ(d.Get_DAQ_Device_Info(2, 15300, code), board::status::kNoBoard);

  double volts = 0;
  ASSERT_EQ(d.AO_VWrite(1, 0, -3.75), 0);
  EXPECT_EQ(d.AI_VRead(1, 14, 1, volts), 0);
  EXPECT_NEAR(volts, -3.75, 20.0 / 4096);
  EXPECT_EQ(d.AI_VRead(1, 14, 1, volts), 0);
  EXPECT_EQ(d.AI_VRead(1, 14, 1, volts), -10999);  // the injected fault
  EXPECT_EQ(d.AI_VRead(1, 14, 1, volts), 0);
  EXPECT_EQ(d.NIDAQErrorHandler(0, "AI_VRead", 0), 0);
}

TEST(LibraryDriver, AcquiresThroughTheCFunctions) {
  LibraryDriver d;
  int16_t timebase = 0, interval = 0, stopped = 0;
  int32_t retrieved = 0;
  ASSERT_EQ(d.DAQ_Rate(1000, 0, timebase, interval), 0);
  std::vector<int16_t> raw(100);
  std::vector<double> volts(100);
  ASSERT_EQ(d.DAQ_Start(1, 0, 1, raw, 100, timebase, interval), 0);
  for (int32_t expected = 10; expected <= 100; expected += 10) {
    ASSERT_EQ(d.DAQ_Check(1, stopped, retrieved), 0);
    EXPECT_EQ(retrieved, expected);
  }
  EXPECT_EQ(stopped, 1);
  ASSERT_EQ(d.DAQ_Clear(1), 0);
  ASSERT_EQ(d.DAQ_VScale(1, 0, 1, 1.0, 0.0, 100, raw, volts), 0);
  EXPECT_NEAR(volts[25], 5.0, 20.0 / 4096);  // a quarter of the 10 Hz sine's period
}

// The ring's halves cross the C functions as the board gives them: each out argument
// comes back, and the halves, the third of them in the first half's place again, hold
// the 10 Hz sine at the instants of their samples.
TEST(LibraryDriver, ReadsADoubleBufferedAcquisitionThroughTheCFunctions) {
  LibraryDriver d;
  int16_t timebase = 0, interval = 0, ready = 0, stopped = 1;
  int32_t points = 0;
  ASSERT_EQ(d.DAQ_Rate(1000, 0, timebase, interval), 0);
  std::vector<int16_t> ring(50), half(25);
  std::vector<double> volts(25);
  ASSERT_EQ(d.DAQ_Ring_Config(1, 1), 0);
  ASSERT_EQ(d.DAQ_Start(1, 0, 1, ring, 50, timebase, interval), 0);
  for (int h = 0; h < 3; ++h) {
    ASSERT_EQ(d.DAQ_Ring_Check(1, ready, stopped), 0);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(stopped, 0);
    stopped = 1;
    ASSERT_EQ(d.DAQ_Ring_Transfer(1, half, 25, points, stopped), 0);
    EXPECT_EQ(points, 25);
    EXPECT_EQ(stopped, 0);
    ASSERT_EQ(d.DAQ_VScale(1, 0, 1, 1.0, 0.0, 25, half, volts), 0);
    for (int i = 0; i < 25; ++i)
      EXPECT_NEAR(volts[i], 5.0 * std::sin(2 * std::numbers::pi * (25 * h + i) / 100),
                  2 * 20.0 / 4096)
          << "sample " << 25 * h + i;
  }
  ASSERT_EQ(d.DAQ_Clear(1), 0);
}

TEST(LibraryDriver, ACallWhoseArrayIsShorterThanItsCountNeverReachesTheLibrary) {
  LibraryDriver d;
  std::vector<int16_t> raw(10);
  int32_t points = 0;
  int16_t stopped = 0;
  EXPECT_EQ(d.DAQ_Start(1, 0, 1, raw, 11, -3, 20), board::status::kBadCount);
  EXPECT_EQ(d.SCAN_Demux(raw, 12, 2, 0), board::status::kBadCount);
  EXPECT_EQ(d.DAQ_Ring_Transfer(1, raw, 11, points, stopped), board::status::kBadCount);
}

TEST(LibraryDriver, AMissingLibraryOrFunctionIsNamed) {
  try {
    LibraryDriver d(LibraryNames{"libkx_no_such_driver.so", "libnidex32.so"});
    ADD_FAILURE();
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("The board driver library libkx_no_such_driver.so cannot "
                                         "be loaded"),
              std::string::npos)
        << e.what();
  }
  try {
    LibraryDriver d(LibraryNames{"libnidex32.so", "libnidex32.so"});
    ADD_FAILURE();
  } catch (const LoadError& e) {
    EXPECT_EQ(std::string(e.what()),
              "The board driver library libnidex32.so has no function AI_VRead");
  }
}

// The library set itself up on the simulated board when this program first called it: a
// host may ask for that backend again, not switch it to real boards behind the controls'
// backs, and a name that is no backend is refused.
TEST(LibraryDriver, AHostChoosesTheBackendBeforeTheLibraryWorks) {
  LibraryDriver same(LibraryNames{}, "sim");
  int32_t code = 0;
  EXPECT_EQ(same.Get_DAQ_Device_Info(1, 15300, code), 0);
  const std::pair<const char*, const char*> refused[] = {
      {"comedi", "libnidaq32.so: The driver library already works on the sim backend"},
      {"floppy",
       "libnidaq32.so: \"floppy\" is not a backend of the driver library: give sim or "
       "comedi"},
  };
  for (const auto& [backend, message] : refused) {
    try {
      LibraryDriver d(LibraryNames{}, backend);
      ADD_FAILURE() << backend;
    } catch (const LoadError& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
}

size_t ThreadsOfThisProcess() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

// A scaling large enough to be shared out starts the library's own workers, which are
// joined when the library is closed: none of its threads outlives its code.
TEST(LibraryDriver, ClosingTheLibraryJoinsTheThreadsItStarted) {
  // A sanitizer's runtime starts a thread of its own with a process's first: counted here.
  std::thread([] {}).join();
  const size_t before = ThreadsOfThisProcess();
  {
    LibraryDriver d;
    const std::vector<int16_t> raw(size_t{1} << 21, 1000);
    std::vector<double> volts(raw.size());
    ASSERT_EQ(d.DAQ_VScale(1, 0, 1, 1.0, 0.0, static_cast<int32_t>(raw.size()), raw, volts), 0);
    EXPECT_EQ(volts.back(), volts.front());
    if (CoresAvailable() > 1) {
      EXPECT_GT(ThreadsOfThisProcess(), before);
    }
  }
  EXPECT_EQ(ThreadsOfThisProcess(), before);
}

}  // namespace
}  // namespace kx::library
