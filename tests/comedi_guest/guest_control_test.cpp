// The control on the kernel's comedi_test board, through the backend, and `kestrix
// devices` through the driver library as a user runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "automation/convert.h"
#include "control/sim_site.h"
#include "guest_board.h"

namespace kx::test {
namespace {

// A FakeSite whose driver is the backend on the kernel's board. The board is public, for its
// reports and for direct driver calls. In each test the site is declared before the control and so
// outlives it.
class GuestSite : public FakeSite {
 public:
  explicit GuestSite(comedi::ComediConfig config) : board(std::move(config)) {}
  Driver& driver() override { return board.driver; }
  GuestBoard board;
};

TEST(GuestControl, FindsTheDeclaredBoard) {
  GuestSite site(DeclaredBoard());
  auto c = AnalogIO::Create(site);
  ASSERT_EQ(c->InstalledDevices()->Count(), 1);
  const auto board = ObjectAs<KestrixDAQDevice>(*c->InstalledDevices()->FindKey("1"));
  EXPECT_EQ(board->DevType, "PCI-MIO-16XE-10");
  EXPECT_EQ(board->DevTypeCode, 204);
  EXPECT_EQ(board->Supported, VBool{kTrue});
}

TEST(GuestControl, SendsAndReadsBackOnePoint) {
  GuestSite site(DeclaredBoard());
  auto c = AnalogIO::Create(site);
  Put(*c, "ActiveDevice", Variant(int32_t{1}));
  Put(*c, "IOType", Variant(int32_t{0}));
  Put(*c, "IOFunction", Variant(int32_t{1}));
  Put(*c, "ChannelString", Variant("1"));
  // Channel counts the records of the channel string, not the board's channels: record 1 here is
  // board channel 1, while in the two-channel scan below record 1 is channel 0.
  Channel(*c, 1)->Data = Variant(-3.3);
  EXPECT_EQ(Call(*c, "Send"), Variant(int16_t{0}));
  EXPECT_EQ(Status(*c), "Data transfer sucessful");
  Put(*c, "IOFunction", Variant(int32_t{0}));
  EXPECT_EQ(Call(*c, "Acquire"), Variant(int16_t{0}));
  EXPECT_EQ(Status(*c), "Data acqusition sucessful");
  EXPECT_NEAR(ToR8(Channel(*c, 1)->Data, Locale::C()), -3.3, kStep16);
}

// The test board's input 0 is a sawtooth and input 1 a square wave, both of +-1 V and
// 0.1 s: 1000 samples of each at 10 000 conversions per second span two periods.
TEST(GuestControl, ATimedScanFollowsTheTestBoardsWaveforms) {
  GuestSite site(DeclaredBoard());
  auto c = AnalogIO::Create(site);
  // Each channel gets every second conversion, so its samples lie 0.2 ms apart and one 0.1 s
  // period is 500 of them.
  AcquireSetup(*c, "0,1", 10000, 1000);
  EXPECT_EQ(Call(*c, "Acquire"), Variant(int16_t{0}));
  EXPECT_EQ(Status(*c), "Data transfer sucessful");
  EXPECT_TRUE(site.board.reports.empty()) << site.board.reports.front();
  EXPECT_DOUBLE_EQ(ToR8(Channel(*c, 1)->DeltaT, Locale::C()), 1e-4);

  const std::vector<double> saw = Volts(*c, 1);
  ASSERT_EQ(saw.size(), 1000u);
  EXPECT_GE(*std::min_element(saw.begin(), saw.end()), -1.0 - kStep16);
  EXPECT_LE(*std::max_element(saw.begin(), saw.end()), 1.0 + kStep16);
  int rises = 0, falls = 0;
  for (size_t i = 1; i < saw.size(); ++i) {
    // The ramp climbs 2 V in 500 samples, 0.004 V or about 13 steps each, so nearly every sample
    // exceeds the one before.
    rises += saw[i] > saw[i - 1];
    falls += saw[i] < saw[i - 1] - 1.0;  // the sawtooth's return
  }
  EXPECT_GE(rises, 950);
  // Two periods hold about two returns and, for the square wave, four edges; one more or less
  // depends on where in the period the scan starts.
  EXPECT_GE(falls, 1);
  EXPECT_LE(falls, 3);

  const std::vector<double> square = Volts(*c, 2);
  ASSERT_EQ(square.size(), 1000u);
  int edges = 0;
  for (size_t i = 0; i < square.size(); ++i) {
    EXPECT_NEAR(std::abs(square[i]), 1.0, 2 * kStep16) << i;
    if (i > 0) edges += (square[i] > 0) != (square[i - 1] > 0);
  }
  EXPECT_GE(edges, 3);
  EXPECT_LE(edges, 5);
}

// A host's stop during a long acquisition: the run is aborted, the board's command
// cancelled, and the next run has the board.
TEST(GuestControl, ACancelledRunLeavesTheBoardToTheNext) {
  GuestSite site(DeclaredBoard());
  auto c = AnalogIO::Create(site);
  AcquireSetup(*c, "0", 1000, 100000);
  const Variant before = Channel(*c, 1)->Data;
  // The stop comes at the 50th yield to the host, well inside a run that would take 100 s.
  site.onYield = [&] {
    if (site.yields == 50) site.requestStop();
  };
  // An abort is not raised as an error: Acquire returns 0, the status text tells of it, and the
  // channel keeps the data it had.
  EXPECT_EQ(Call(*c, "Acquire"), Variant(int16_t{0}));
  EXPECT_EQ(Status(*c), "Data transfer aborted");
  EXPECT_EQ(Channel(*c, 1)->Data, before);
  site.onYield = {};
  Put(*c, "NumSamples", Variant(int32_t{200}));
  EXPECT_EQ(Call(*c, "Acquire"), Variant(int16_t{0}));
  EXPECT_EQ(Status(*c), "Data transfer sucessful");
  EXPECT_EQ(Volts(*c, 1).size(), 200u);
  EXPECT_TRUE(site.board.reports.empty()) << site.board.reports.front();
}

TEST(GuestControl, ARefusedRateIsReportedAndTheRunEnds) {
  GuestSite site(DeclaredBoard());
  auto c = AnalogIO::Create(site);
  AcquireSetup(*c, "0", 2e6, 100);
  Put(*c, "ShowErrors", Variant(int32_t{1}));
  EXPECT_EQ(Call(*c, "Acquire"), Variant(int16_t{0}));
  const std::vector<std::string>& r = site.board.reports;
  ASSERT_GE(r.size(), 2u);
  EXPECT_NE(r[0].find("2000000 S/s is beyond"), std::string::npos) << r[0];
  EXPECT_NE(r[0].find("1000000 S/s"), std::string::npos) << r[0];
  EXPECT_EQ(r[1].rfind("DAQ_Start: status -10406: The board cannot run at this rate", 0), 0u)
      << r[1];
}

// The median step between two samples of the sawtooth of input 0 (2 V in 0.1 s): a
// measure of their true spacing in time.
double SawtoothStep(const std::vector<double>& saw) {
  std::vector<double> steps;
  for (size_t i = 1; i < saw.size(); ++i)
    if (saw[i] > saw[i - 1]) steps.push_back(saw[i] - saw[i - 1]);
  std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
  return steps.empty() ? 0 : steps[steps.size() / 2];
}

// 3000 S/s, which the test board's microsecond clock cannot keep, runs at 1 us x 333: the
// records' DeltaT and the sawtooth's steps both say 333 us, for one channel and for a
// scan of two; a slow rate keeps its time too.
TEST(GuestControl, RatesTheBoardRoundsKeepTheirSampleTimes) {
  const struct {
    const char* channels;
    double rate;
    int32_t samples;
    double deltaT;
  } cases[] = {
      {"0", 3000, 900, 333e-6},
      {"0,1", 3000, 450, 333e-6},
      {"0", 7, 4, 0.14286},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.channels) + " at " + std::to_string(k.rate));
    GuestSite site(DeclaredBoard());
    auto c = AnalogIO::Create(site);
    AcquireSetup(*c, k.channels, k.rate, k.samples);
    EXPECT_EQ(Call(*c, "Acquire"), Variant(int16_t{0}));
    EXPECT_EQ(Status(*c), "Data transfer sucessful");
    EXPECT_TRUE(site.board.reports.empty()) << site.board.reports.front();
    EXPECT_NEAR(ToR8(Channel(*c, 1)->DeltaT, Locale::C()), k.deltaT, 1e-12);
    const double channels = std::string(k.channels) == "0" ? 1 : 2;
    // 20 V/s, each channel's samples channels x DeltaT apart, modulo the 2 V return.
    const double step = std::fmod(20.0 * channels * k.deltaT, 2.0);
    EXPECT_NEAR(SawtoothStep(Volts(*c, 1)), step, 2 * kStep16);
  }
}

// The test board has no external start line: a wait for the digital trigger is refused
// at the start, reported, and the face is back as it was.
TEST(GuestControl, AWaitForATriggerTheBoardLacksEndsAtOnce) {
  GuestSite site(DeclaredBoard());
  auto c = AnalogIO::Create(site);
  AcquireSetup(*c, "0", 1000, 100);
  Put(*c, "ShowErrors", Variant(int32_t{1}));
  Put(*c, "WaitForTrigger", Variant(int32_t{1}));
  Put(*c, "TriggerType", Variant(int32_t{0}));
  EXPECT_EQ(Call(*c, "Acquire"), Variant(int16_t{0}));
  // No yield means the run never began to wait for the trigger.
  EXPECT_EQ(site.yields, 0);
  const std::string refused =
      "DAQ_Start: status -10446: The trigger is not supported by this board";
  EXPECT_NE(std::find(site.board.reports.begin(), site.board.reports.end(), refused),
            site.board.reports.end());
  // The acquire/send button in front of the cancel button is the face at rest.
  EXPECT_TRUE(
      c->faceForm().isInFront(*c->faceForm().find("cmdAqSend"), *c->faceForm().find("cmdCancel")));
  Put(*c, "WaitForTrigger", Variant(int32_t{0}));
  EXPECT_EQ(Call(*c, "Acquire"), Variant(int16_t{0}));
  EXPECT_EQ(Volts(*c, 1).size(), 100u);
}

TEST(GuestControl, AGenerationEndsAtZeroVolts) {
  GuestSite site(DeclaredBoard());
  auto c = AnalogIO::Create(site);
  Put(*c, "ActiveDevice", Variant(int32_t{1}));
  Put(*c, "IOType", Variant(int32_t{1}));
  Put(*c, "IOFunction", Variant(int32_t{1}));
  Put(*c, "ChannelString", Variant("0"));
  Put(*c, "Rate", Variant(2000.0));
  Put(*c, "NumIterations", Variant(int32_t{20}));
  // Four points repeated 20 times at 2000 per second last 0.04 s, and one point 1 / 2000 = 5e-4 s.
  Channel(*c, 1)->Data = Variant(DoubleArray{0, {1.0, 2.0, 3.0, 4.0}});
  EXPECT_EQ(Call(*c, "Send"), Variant(int16_t{0}));
  EXPECT_EQ(Status(*c), "Data transfer sucessful");
  EXPECT_DOUBLE_EQ(ToR8(Channel(*c, 1)->DeltaT, Locale::C()), 5e-4);
  double volts = 1;
  // Read through the driver, past the control. The waveform's last point is 4 V, so 0 V shows that
  // the output was brought back after it.
  EXPECT_EQ(site.board.driver.AI_VRead(1, 0, 1, volts), 0);
  EXPECT_NEAR(volts, 0.0, kStep16);
}

// Runs the host's command as a user would, with `environment` as its whole
// environment (and as the user `uid`, when not root): its output (both streams) and its
// exit status.
std::pair<std::string, int> RunKestrix(std::vector<std::string> arguments,
                                       std::vector<std::string> environment, uid_t uid = 0) {
  arguments.insert(arguments.begin(), "/kestrix/kestrix");
  std::vector<char*> argv, envp;
  for (std::string& a : arguments) argv.push_back(a.data());
  for (std::string& e : environment) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return {"no pipe", -1};
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    if (uid != 0 && (setgid(uid) != 0 || setuid(uid) != 0)) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(out[1]);
  std::string output;
  char chunk[512];
  for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) output.append(chunk, n);
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(GuestControl, KestrixDevicesTellsWhyTheTestBoardIsNotSupported) {
  // The environment names no configuration, and the board is listed as not supported; the command
  // itself still succeeds.
  const auto [output, status] = RunKestrix({"devices", "--driver", "comedi"}, {"HOME=/tmp"});
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("Comedi names this board \"comedi_test\""), std::string::npos) << output;
  EXPECT_NE(output.find("SUPPORTED"), std::string::npos) << output;
  EXPECT_NE(output.find(" no"), std::string::npos) << output;
}

// A user without access to the board's device file is told so, with the file's path and
// the status of its own.
TEST(GuestControl, AUserWithoutAccessToTheBoardIsToldWhy) {
  struct stat info {};
  ASSERT_EQ(stat("/dev/comedi0", &info), 0);
  ASSERT_EQ(chmod("/dev/comedi0", 0600), 0);
  const auto devices = RunKestrix({"devices", "--driver", "comedi"}, {"HOME=/tmp"}, 65534);
  const auto acquire = RunKestrix({"acquire", "--driver", "comedi", "--set", "ChannelString=0"},
                                  {"HOME=/tmp"}, 65534);
  chmod("/dev/comedi0", info.st_mode & 07777);
  for (const auto& [output, status] : {devices, acquire}) {
    EXPECT_NE(status, 0) << output;
    EXPECT_NE(output.find("/dev/comedi0: status -10440: permission denied"), std::string::npos)
        << output;
  }
}

TEST(GuestControl, OneConfigurationLineSwitchesTheLibraryToRealBoards) {
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the child reads it. Its backend entry takes the place of the --driver option in the test
  // above.
  std::ofstream("/tmp/real.json")
      << R"({"backend": "comedi", "boards": {"comedi_test": "PCI-MIO-16XE-10"}})";
  const auto [output, status] =
      RunKestrix({"devices"}, {"HOME=/tmp", "KESTRIX_SIM_CONFIG=/tmp/real.json"});
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("PCI-MIO-16XE-10"), std::string::npos) << output;
  EXPECT_NE(output.find("yes"), std::string::npos) << output;
}

}  // namespace
}  // namespace kx::test
