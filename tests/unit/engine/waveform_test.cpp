/*
 * Runs TransferData for waveforms in both directions. The acquisition tests read the demultiplexed
 * arrays back from the channel records and check what a fault in mid-run undoes. The generation
 * tests swap in a driver that keeps the voltages it is asked to scale, because the journal shows
 * arrays by their length alone. The settings come from two helpers, and the channel records must
 * be added before the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "automation/error.h"
#include "engine/transfer_data.h"
#include "fake_context.h"

namespace kx::test {
namespace {

using Lines = std::vector<std::string>;

// A waveform acquisition of `channels` on a control with triggers as the settings say.
FakeContext& Acquisition(FakeContext& ctx, int32_t samples) {
  ctx.run.activeDevice = 1;
  // An ioType of 1 selects the waveform path; ioFunction keeps its default here, while a
  // generation sets it to 1.
  ctx.run.ioType = 1;
  ctx.run.rate = 1000;
  ctx.run.numSamples = samples;
  ctx.run.inputResolution = 12;
  return ctx;
}

// Throws when Data holds another type, so that a test fails with a message instead of following a
// null pointer. The reference points into the record and lasts only until its Data is replaced.
const DoubleArray& DataOf(const KestrixDAQChannel& record) {
  const DoubleArray* data = record.Data.get<DoubleArray>();
  if (!data) throw std::runtime_error("Data holds no array of doubles");
  return *data;
}

// Blocks past 32768 samples per channel: the raw buffer counts j modulo 32768, and the
// demultiplexed blocks keep every sample in order.
TEST(WaveformAcquisition, SeveralChannelsOfMoreThan32768SamplesEach) {
  FakeContext ctx;
  Acquisition(ctx, 40000);
  KestrixDAQChannel& a = ctx.addChannel(0);
  KestrixDAQChannel& b = ctx.addChannel(1);
  EXPECT_EQ(TransferData(ctx), Variant(int16_t{0}));
  for (const KestrixDAQChannel* record : {&a, &b}) {
    const DoubleArray& data = DataOf(*record);
    ASSERT_EQ(data.items.size(), 40000u);
    EXPECT_EQ(data.lower, 0);
    const int32_t offset = record == &a ? 0 : 1;
    // The indices stand on both sides of the places where a count could wrap. With two channels
    // interleaved, sample j of a channel lies at 2 * j + offset: for channel 0, sample 16383 gives
    // 32.766 and sample 16384 is back at 0. The last sample of channel 1 is 79999 % 32768 = 14463,
    // so 14.463.
    for (int32_t j : {0, 16383, 16384, 32767, 39999}) {
      EXPECT_DOUBLE_EQ(data.items[static_cast<size_t>(j)], ((2 * j + offset) % 32768) / 1000.0)
          << "channel " << offset << " sample " << j;
    }
  }
  EXPECT_EQ(ctx.journal.back(), "event DataAcquired");
}

// A fault between the start and the end sequence (a record that a host spoiled while
// the run yielded) clears the acquisition, disarms the trigger and restores the face
// before it reaches the caller.
TEST(WaveformAcquisition, AFaultAfterTheStartUndoesWhatTheRunHolds) {
  FakeContext ctx;
  Acquisition(ctx, 4);
  // Waiting for a trigger makes the run arm one, which gives the fault something to disarm.
  ctx.run.waitForTrigger = 1;
  ctx.run.triggerType = 0;
  KestrixDAQChannel& spoiled = ctx.addChannel(0);
  ctx.addChannel(1);
  // The number is spoiled at a yield, when the acquisition has started, so the checks made before
  // the start have already passed. The text fails to convert when the run next needs the number,
  // after the demultiplexing.
  ctx.onYield = [&] { spoiled.Number = Variant("spoiled"); };
  EXPECT_THROW(TransferData(ctx), AutomationError);
  const Lines journal = ctx.take();
  // Only the last six entries matter: the last driver call that succeeded, then the undoing in its
  // order.
  const Lines tail(journal.end() - 6, journal.end());
  EXPECT_EQ(tail, (Lines{
                      "driver SCAN_Demux([8 values], 8, 2, 0) = 0",
                      "driver DAQ_Clear(1) = 0",
                      "driver DAQ_Config(1, 0, 0) = 0",
                      "driver Select_Signal(1, 20900, 11400, 15900) = 0",
                      "face enabled",
                      "front cmdAqSend",
                  }));
}

// A driver that keeps the voltages a generation scales, to see what was sent.
class KeepingDriver : public ScriptDriver {
 public:
  // A copy, because the span belongs to the caller and may be gone when the test looks. Each call
  // replaces what the one before left.
  std::vector<double> scaled;
  int16_t WFM_Scale(int16_t device, int16_t channel, int32_t count, double gain,
                    std::span<const double> volts, std::span<int16_t> raw) override {
    scaled.assign(volts.begin(), volts.end());
    return ScriptDriver::WFM_Scale(device, channel, count, gain, volts, raw);
  }
};

// The settings of a generation on device 1 at 1000 updates per second.
RunSettings Generation(int32_t iterations) {
  RunSettings s;
  s.activeDevice = 1;
  s.ioFunction = 1;
  s.ioType = 1;
  s.rate = 1000;
  s.numIterations = iterations;
  return s;
}

// Puts KeepingDriver in the place of the scripted driver by overriding driver(), which is how the
// engine reaches it. The calls still land in the inherited journal, in order with the face and the
// events. keeping is declared before keepingLog because the logging layer is built on it.
class GenerationContext : public FakeContext {
 public:
  KeepingDriver keeping;
  LoggingDriver keepingLog{keeping, [this](std::string line) { journal.push_back(line); }};
  Driver& driver() override { return keepingLog; }
};

TEST(WaveformGeneration, SendsEveryElementFromTheLowerToTheUpperBound) {
  GenerationContext ctx;
  ctx.run = Generation(2);
  // The array's indices run from 5 to 7, so code that assumed a lower bound of 0 would miss
  // elements or run past the end.
  ctx.addChannel(3).Data = Variant(DoubleArray{5, {0.5, 1.5, 2.5}});
  EXPECT_EQ(TransferData(ctx), Variant(int16_t{0}));
  EXPECT_EQ(ctx.keeping.scaled, (std::vector<double>{0.5, 1.5, 2.5}));
  // Entry 0 is the scaling; the load that follows passes 3 values and the 2 iterations.
  EXPECT_EQ(ctx.journal[1], "driver WFM_Load(1, 1, [3], [3 values], 3, 2, 0) = 0");
}

TEST(WaveformGeneration, ArraysLongerThan32768Elements) {
  GenerationContext ctx;
  ctx.run = Generation(1);
  // The indices run from -2 to 39997, so both the count and the upper bound exceed a signed 16-bit
  // integer.
  DoubleArray values{-2, std::vector<double>(40000)};
  const std::span<double> items = values.items.writable();
  for (size_t i = 0; i < items.size(); ++i) items[i] = static_cast<double>(i);
  ctx.addChannel(0).Data = Variant(std::move(values));
  TransferData(ctx);
  // Stops the test here on a wrong size, since the next line indexes the last element.
  ASSERT_EQ(ctx.keeping.scaled.size(), 40000u);
  EXPECT_EQ(ctx.keeping.scaled[39999], 39999.0);
  EXPECT_EQ(ctx.journal[0], "driver WFM_Scale(1, 0, 40000, 1, [40000 values], [40000 values]) = 0");
}

TEST(WaveformGeneration, ElementsOfAVariantArrayConvertInTheUsersLocale) {
  GenerationContext ctx;
  ctx.run = Generation(1);
  // The text "1.25" is read with the context's English locale, where the point is the decimal
  // sign, and the integer 3 widens to 3.0.
  ctx.addChannel(0).Data = Variant(VariantArray{1, {Variant("1.25"), Variant(int16_t{3})}});
  TransferData(ctx);
  EXPECT_EQ(ctx.keeping.scaled, (std::vector<double>{1.25, 3.0}));
}

TEST(WaveformGeneration, FaultsBeforeAnyDriverCall) {
  struct Case {
    const char* what;
    Variant data;
    int32_t error;
  };
  // In the second case the first element is valid and the fault comes at the next one. The empty
  // journal then shows that the whole array is converted before the driver is called.
  const Case cases[] = {
      {"an empty array", Variant(DoubleArray{0, {}}), err::SubscriptRange},
      {"an element that is no number", Variant(VariantArray{0, {Variant(1.0), Variant("x")}}),
       err::TypeMismatch},
  };
  for (const Case& c : cases) {
    FakeContext ctx;
    ctx.run = Generation(1);
    ctx.addChannel(0).Data = c.data;
    try {
      TransferData(ctx);
      ADD_FAILURE() << c.what << " went through";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), c.error) << c.what;
    }
    EXPECT_EQ(ctx.take(), Lines{}) << c.what;
  }
  // A generation without a channel record faults as well; the error number is left open.
  FakeContext none;
  none.run = Generation(1);
  EXPECT_THROW(TransferData(none), AutomationError);
}

}  // namespace
}  // namespace kx::test
