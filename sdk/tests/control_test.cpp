// The SDK as an embedding program sees it, on the simulated board inside the process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

#include "kestrix/kestrix.h"

namespace {

int32_t ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const kestrix::Error& e) {
    return e.number();
  }
  return 0;
}

// Four channels of the first board's signals, as a waveform.
kestrix::Control FourChannels(int32_t samples, double rate) {
  kestrix::Control daq = kestrix::Control::New("sim");
  daq.setIOType(kestrix::IOType::Waveform);
  daq.setChannelString("0:3");
  daq.setNumSamples(samples);
  daq.setRate(rate);
  return daq;
}

TEST(Sdk, NewControlHoldsTheDefaultsOfANewDocument) {
  kestrix::Control daq = kestrix::Control::New("sim");
  EXPECT_EQ(daq.get("ActiveDevice"), kestrix::Value(int16_t{1}));
  EXPECT_EQ(daq.get("IOType"), kestrix::Value(int32_t{0}));
  EXPECT_EQ(daq.get("ChannelString"), kestrix::Value(std::string("0")));
}

TEST(Sdk, SettersTakeValuesByNameAndTypeAndRefuseWhatTheControlDidNotTake) {
  kestrix::Control daq = kestrix::Control::New("sim");
  daq.set("Rate", std::string("2500"));
  EXPECT_EQ(daq.get("Rate"), kestrix::Value(2500.0));
  daq.setNumSamples(300);
  daq.setWaitForTrigger(true);
  daq.setTriggerEdge(kestrix::TriggerEdge::Falling);
  EXPECT_EQ(daq.get("NumSamples"), kestrix::Value(int32_t{300}));
  EXPECT_EQ(daq.get("WaitForTrigger"), kestrix::Value(int16_t{1}));
  EXPECT_EQ(daq.get("TriggerEdge"), kestrix::Value(int32_t{1}));

  EXPECT_EQ(ErrorOf([&] { daq.set("NumSamples", std::string("many")); }), 380);
  EXPECT_EQ(ErrorOf([&] { daq.setNumSamples(-5); }), 380);
  EXPECT_EQ(daq.get("NumSamples"), kestrix::Value(int32_t{300}));  // as it was
  EXPECT_NE(ErrorOf([&] { daq.set("NoSuchProperty", 1.0); }), 0);
  EXPECT_EQ(ErrorOf([&] { daq.get("InstalledDevices"); }), 13);
}

TEST(Sdk, AWaveformOfFourChannelsIsGoodAndItsSamplesAreReadWithoutCopies) {
  kestrix::Control daq = FourChannels(200, 20000);
  int acquired = 0;
  daq.on(kestrix::Event::DataAcquired, [&] { ++acquired; });
  const kestrix::Verdict verdict = daq.run();
  EXPECT_TRUE(verdict.good) << verdict.reason;
  EXPECT_EQ(verdict.status, "Data transfer sucessful");
  EXPECT_EQ(acquired, 1);

  const std::vector<kestrix::Channel> first = daq.channels();
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[2].key(), "2");
  EXPECT_EQ(first[2].number(), 2);
  ASSERT_EQ(first[0].samples().size(), 200u);
  EXPECT_GT(first[0].deltaT(), 0.0);
  EXPECT_DOUBLE_EQ(first[1].time(3), (3 * 4 + 1) * first[1].deltaT());
  // The records' own elements, not a copy of them.
  EXPECT_EQ(daq.channels()[0].samples().data(), first[0].samples().data());

  // A view keeps its samples as they were when a later run gives the record new ones.
  const std::vector<double> kept(first[3].samples().begin(), first[3].samples().end());
  ASSERT_TRUE(daq.run().good);
  EXPECT_NE(daq.channels()[3].samples().data(), first[3].samples().data());
  EXPECT_EQ(std::vector<double>(first[3].samples().begin(), first[3].samples().end()), kept);
}

TEST(Sdk, AStopFromAnotherThreadEndsTheRunAndTheVerdictSaysSo) {
  kestrix::Control daq = FourChannels(100000, 1000);  // 400 s if nothing stops it
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    daq.requestStop();
  });
  const kestrix::Verdict verdict = daq.run();
  stopper.join();
  EXPECT_FALSE(verdict.good);
  EXPECT_EQ(verdict.stopped, kestrix::StopFrom::Host);
  EXPECT_FALSE(verdict.reason.empty());
}

TEST(Sdk, ACallbackThatThrowsIsRaisedFromRunOnceTheRunHasEnded) {
  kestrix::Control daq = FourChannels(50, 20000);
  daq.on(kestrix::Event::DataAcquired, [] { throw std::runtime_error("the host failed"); });
  EXPECT_THROW(daq.run(), std::runtime_error);
  daq.on(kestrix::Event::DataAcquired, [] {});
  EXPECT_THROW(daq.run(), std::runtime_error);  // the first callback throws again
}

TEST(Sdk, ASavedControlIsOpenedWithItsSettings) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kestrix-sdk-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "run.json").string();
  {
    kestrix::Control daq = FourChannels(123, 4000);
    daq.save(file);
  }
  kestrix::Control opened = kestrix::Control::Open(file, "sim");
  EXPECT_EQ(opened.get("NumSamples"), kestrix::Value(int32_t{123}));
  EXPECT_EQ(opened.get("ChannelString"), kestrix::Value(std::string("0:3")));
  EXPECT_NE(ErrorOf([&] { kestrix::Control::Open((dir / "none.json").string(), "sim"); }), 0);
  std::filesystem::remove_all(dir);
}

TEST(Sdk, ARunTooLargeForMemoryIsRefusedBeforeItsBuffersAreMade) {
  kestrix::Control daq = FourChannels(std::numeric_limits<int32_t>::max(), 20000);  // 80 GiB
  EXPECT_EQ(ErrorOf([&] { daq.run(); }), 7);
  daq.setNumSamples(100);
  EXPECT_TRUE(daq.run().good);
}

TEST(Sdk, MisuseIsRefusedWithANumberAndAMessage) {
  EXPECT_EQ(ErrorOf([] { kestrix::Control::New("no-such-driver"); }), 5);
  kestrix::Control daq = kestrix::Control::New("sim");
  int32_t fromAnotherThread = 0;
  std::thread([&] { fromAnotherThread = ErrorOf([&] { daq.setRate(100); }); }).join();
  EXPECT_EQ(fromAnotherThread, 5);
  daq.setIOFunction(kestrix::IOFunction::Send);
  daq.setChannelString("0:1");
  EXPECT_EQ(ErrorOf([&] { daq.setOutput(std::vector<double>{1.0}); }), 5);  // one for two
}

}  // namespace
