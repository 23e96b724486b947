#include "engine/recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/error.h"
#include "engine/transfer_data.h"
#include "fake_context.h"

namespace kx::test {
namespace {

// Keeps every block it is given, and can be told to fail at a block.
class CollectingSink : public RecordingSink {
 public:
  RecordingLayout layout;
  std::vector<std::vector<double>> volts;  // per channel, all blocks in order
  std::vector<int64_t> firsts;
  int64_t finished = -1;
  std::optional<size_t> failAt;  // the block that throws

  void begin(const RecordingLayout& l) override {
    layout = l;
    volts.assign(l.channels.size(), {});
  }
  void write(const RecordedBlock& block) override {
    if (failAt && firsts.size() == *failAt) throw std::runtime_error("disk full");
    firsts.push_back(block.first);
    for (size_t k = 0; k < block.volts.size(); ++k)
      volts[k].insert(volts[k].end(), block.volts[k].begin(), block.volts[k].end());
  }
  void finish(int64_t taken) override { finished = taken; }
  int64_t kept() const override { return finished; }
};

void Recording(FakeContext& ctx, int channels) {
  ctx.run.activeDevice = 1;
  ctx.run.rate = 1200;  // 400 per channel of three: halves of 100 scans
  ctx.run.inputResolution = 12;
  for (int16_t c = 0; c < channels; ++c) ctx.addChannel(static_cast<int16_t>(c * 2), 1);
}

RecordingPlan Samples(int64_t n) { return RecordingPlan{n, std::nullopt}; }

size_t Count(const std::vector<std::string>& journal, const std::string& prefix) {
  return static_cast<size_t>(std::count_if(journal.begin(), journal.end(),
                                           [&](const auto& l) { return l.starts_with(prefix); }));
}

// The recorded samples are a block acquisition's of the same board, sample for sample;
// the blocks follow each other, the last one is cut at the plan's end, and the board is
// cleared.
TEST(Recorder, RecordsWhatABlockAcquisitionGets) {
  for (int channels : {1, 3}) {
    FakeContext block;
    Recording(block, channels);
    block.run.numSamples = 950;
    block.run.ioType = 1;
    TransferData(block);

    FakeContext ctx;
    Recording(ctx, channels);
    CollectingSink sink;
    const RecordingVerdict v = Record(ctx, Samples(950), sink);
    EXPECT_TRUE(v.good) << v.summary();
    EXPECT_EQ(v.end, RecordingEnd::Condition);
    EXPECT_EQ(v.samplesKept, 950);
    EXPECT_EQ(sink.finished, 950);
    ASSERT_EQ(sink.layout.channels.size(), static_cast<size_t>(channels));
    EXPECT_EQ(sink.layout.plannedSamples, 950);
    const int64_t half = channels == 1 ? 300 : 100;
    for (size_t b = 0; b < sink.firsts.size(); ++b)
      EXPECT_EQ(sink.firsts[b], static_cast<int64_t>(b) * half);
    for (int k = 0; k < channels; ++k) {
      const auto record = ObjectAt<KestrixDAQChannel>(*block.records, k + 1);
      EXPECT_EQ(sink.volts[static_cast<size_t>(k)], record->Data.get<DoubleArray>()->items)
          << "channel " << k;
      EXPECT_EQ(Variant(sink.layout.deltaT), record->DeltaT);
    }
    EXPECT_EQ(ctx.journal.back(), "status \"Data transfer sucessful\"");
    EXPECT_EQ(Count(ctx.journal, "driver DAQ_Clear"), 1u);
  }
}
// A duration is samples per channel: seconds x Rate / channels, rounded down; a plan
// must name one end, and a recording needs a channel, before any driver call.
TEST(Recorder, ThePlanAndTheChannelsAreCheckedFirst) {
  FakeContext ctx;
  Recording(ctx, 3);
  CollectingSink sink;
  EXPECT_EQ(Record(ctx, RecordingPlan{std::nullopt, 0.8337}, sink).samplesKept, 333);
  const RecordingPlan wrong[] = {{}, {5, 1.0}, {0, std::nullopt}, {std::nullopt, 0.0005}};
  for (const RecordingPlan& plan : wrong) {
    FakeContext fresh;
    Recording(fresh, 3);
    EXPECT_THROW(Record(fresh, plan, sink), AutomationError);
    EXPECT_TRUE(fresh.journal.empty()) << fresh.journal.front();
  }
  FakeContext none;
  Recording(none, 0);
  EXPECT_THROW(Record(none, Samples(10), sink), AutomationError);
  EXPECT_TRUE(none.journal.empty());
}

// A call that fails, whichever it is, ends the recording at the half before; the board
// is cleared and the sink finished in every case, and the verdict names the call.
TEST(Recorder, AFailedCallEndsItWithTheHalvesBeforeKept) {
  struct Case {
    const char* call;
    int32_t skip;  // calls of it that succeed first
    int64_t kept;
  };
  const Case cases[] = {
      {"DAQ_Rate", 0, 0},     {"DAQ_Ring_Config", 0, 0},  {"SCAN_Setup", 0, 0},
      {"SCAN_Start", 0, 0},   {"DAQ_Ring_Check", 2, 200}, {"DAQ_Ring_Transfer", 1, 100},
      {"SCAN_Demux", 3, 300}, {"DAQ_VScale", 4, 100},     {"DAQ_Clear", 0, 950}};
  for (const Case& c : cases) {
    FakeContext ctx;
    Recording(ctx, 3);
    ctx.script.fail(c.call, -10401, c.skip);
    CollectingSink sink;
    const RecordingVerdict v = Record(ctx, Samples(950), sink);
    EXPECT_FALSE(v.good) << c.call;
    EXPECT_EQ(v.failedCall, c.call);
    EXPECT_EQ(v.status, -10401) << c.call;
    EXPECT_EQ(v.samplesKept, c.kept) << c.call;
    EXPECT_EQ(sink.finished, c.kept) << c.call;
    EXPECT_NE(v.summary().find(c.call), std::string::npos) << v.summary();
    EXPECT_NE(v.summary().find(std::to_string(c.kept) + " samples per channel"), std::string::npos)
        << v.summary();
    EXPECT_EQ(Count(ctx.journal, "driver DAQ_Clear"), 1u) << c.call;
  }
}

// An overrun is its own end; a sink that cannot take a block ends the recording there;
// the host's stop ends it at its next check, and the status line says so.
TEST(Recorder, OverrunSinkFailureAndStop) {
  {
    FakeContext ctx;
    Recording(ctx, 3);
    ctx.script.overrunAfter(2);
    CollectingSink sink;
    const RecordingVerdict v = Record(ctx, Samples(950), sink);
    EXPECT_EQ(v.end, RecordingEnd::Overrun);
    EXPECT_EQ(v.status, kRingOverrunStatus);
    EXPECT_EQ(v.samplesKept, 200);
    EXPECT_FALSE(v.good);
  }
  {
    FakeContext ctx;
    Recording(ctx, 3);
    CollectingSink sink;
    sink.failAt = 3;
    const RecordingVerdict v = Record(ctx, Samples(950), sink);
    EXPECT_EQ(v.end, RecordingEnd::SinkFailed);
    EXPECT_EQ(v.samplesKept, 300);
    EXPECT_EQ(v.summary(), "disk full: 300 samples per channel (0.72 s) kept");
    EXPECT_EQ(Count(ctx.journal, "driver DAQ_Clear"), 1u);
  }
  {
    FakeContext ctx;
    Recording(ctx, 3);
    ctx.script.polls(2);  // each half after a yield
    int yields = 0;
    ctx.onYield = [&] { ctx.cancel = ++yields == 3; };
    CollectingSink sink;
    const RecordingVerdict v = Record(ctx, Samples(950), sink);
    EXPECT_EQ(v.end, RecordingEnd::Stopped);
    EXPECT_TRUE(v.stopped);
    EXPECT_FALSE(v.good);
    EXPECT_EQ(v.samplesKept, 200);
    EXPECT_FALSE(ctx.cancel) << "the stop was not taken";
    EXPECT_EQ(ctx.journal.back(), "status \"Data transfer aborted\"");
  }
}

// Halves that are ready are taken without a yield, up to kHalvesWithoutYield in a row.
TEST(Recorder, ReadyHalvesAreTakenWithoutYielding) {
  FakeContext ctx;
  Recording(ctx, 3);
  CollectingSink sink;
  Record(ctx, Samples(100 * 3 * kHalvesWithoutYield), sink);
  EXPECT_EQ(Count(ctx.journal, "yield"), 2u);
}

// A session that its host ends early, by finish() or by letting it go, ends as a stop:
// the board cleared, the face restored, what was taken handed to the sink's finish; and
// a host that steps and finishes it gets what Record gives.
TEST(RecordingSession, EndedEarlyIsAStopAndSteppedThroughIsARecord) {
  for (const bool letGo : {false, true}) {
    FakeContext ctx;
    Recording(ctx, 3);
    ctx.script.polls(2);  // each half after a yield
    CollectingSink sink;
    std::optional<RecordingVerdict> v;
    {
      RecordingSession session(ctx, Samples(950), sink);
      EXPECT_TRUE(session.step());
      EXPECT_TRUE(session.step());
      if (!letGo) v = session.finish();
    }
    if (v) {
      EXPECT_EQ(v->end, RecordingEnd::Stopped);
      EXPECT_EQ(v->samplesKept, 100);
    }
    EXPECT_EQ(sink.finished, 100);
    ASSERT_GE(ctx.journal.size(), 4u);
    const std::vector<std::string> tail(ctx.journal.end() - 4, ctx.journal.end());
    EXPECT_EQ(tail[0], "face enabled");
    EXPECT_TRUE(tail[1].starts_with("driver DAQ_Clear")) << tail[1];
    EXPECT_EQ(tail[2], "front cmdAqSend");
    EXPECT_EQ(tail[3], "status \"Data transfer aborted\"");
  }
  FakeContext ctx;
  Recording(ctx, 3);
  CollectingSink sink;
  RecordingSession session(ctx, Samples(950), sink);
  while (session.step()) {
  }
  EXPECT_FALSE(session.step());
  const RecordingVerdict v = session.finish();
  EXPECT_TRUE(v.good) << v.summary();
  EXPECT_EQ(sink.volts.front().size(), 950u);
  EXPECT_THROW(session.finish(), AutomationError);
}

}  // namespace
}  // namespace kx::test
