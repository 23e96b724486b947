/*
 * Runs TransferData on a FakeContext for single readings and single outputs. Each test fills the
 * run settings and the channel records first, scripts the driver's answers where it needs them,
 * makes one call and then compares the return value and the journal. The journal holds driver
 * calls, status, voltage text and events in one list, so a comparison with it checks their order
 * too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/error.h"
#include "engine/transfer_data.h"
#include "fake_context.h"

namespace kx::test {
namespace {

using Lines = std::vector<std::string>;

TEST(SinglePoint, AcquireReadsEveryChannelAndShowsTheOneOnTheFace) {
  FakeContext ctx;
  ctx.run.activeDevice = 2;
  ctx.run.showErrors = 1;
  ctx.addChannel(0);
  KestrixDAQChannel& second = ctx.addChannel(5, 10);
  // The shown channel is a position counted from 1, not a channel number: 2 picks the record of
  // channel 5.
  ctx.shown = 2;
  ctx.script.reading(1.23456);
  EXPECT_EQ(TransferData(ctx), Variant(int16_t{0}));
  // With showErrors at 1 the error handler is called after each read, even when the read returned
  // 0.
  EXPECT_EQ(ctx.take(), (Lines{
                            "driver AI_VRead(2, 0, 1) = 0",
                            "driver NIDAQErrorHandler(0, \"AI_VRead\", 0) = 0",
                            "driver AI_VRead(2, 5, 10) = 0",
                            "driver NIDAQErrorHandler(0, \"AI_VRead\", 0) = 0",
                            "status \"Data acqusition sucessful\"",
                            "voltage \"1.2346\"",
                            "event DataAcquired",
                        }));
  // The record keeps the full value; only the text on the face is rounded, 1.23456 to 1.2346.
  EXPECT_EQ(second.Data, Variant(1.23456));
}

TEST(SinglePoint, AFailedReadKeepsTheOldDataAndTheRunGoesOn) {
  FakeContext ctx;
  KestrixDAQChannel& first = ctx.addChannel(0);
  first.Data = Variant(7.0);
  KestrixDAQChannel& second = ctx.addChannel(1);
  ctx.script.fail("AI_VRead", -10401, 0, 1);
  ctx.script.reading(2.0);
  // The run returns -1, not the driver's own -10401.
  EXPECT_EQ(TransferData(ctx), Variant(int16_t{-1}));
  EXPECT_EQ(first.Data, Variant(7.0));
  EXPECT_EQ(second.Data, Variant(2.0));
  const Lines journal = ctx.take();
  // Entries 0 and 1 are the two reads, since no handler calls come between them here.
  EXPECT_EQ(journal[2], "status \"Data acqusition error\"");
  EXPECT_EQ(journal.back(), "event DataAcquired");
}

TEST(SinglePoint, SendZeroesTheOutputsThenWritesEachChannel) {
  FakeContext ctx;
  ctx.run.activeDevice = 1;
  ctx.run.ioFunction = 1;
  ctx.run.numAOChannels = 1;
  KestrixDAQChannel& record = ctx.addChannel(1);
  // Only the first element, 2.5, is sent; 7.0 appears in no driver call.
  record.Data = Variant(DoubleArray{0, {2.5, 7.0}});
  EXPECT_EQ(TransferData(ctx), Variant(int16_t{0}));
  EXPECT_EQ(ctx.take(), (Lines{
                            "driver AO_VWrite(1, 0, 0) = 0",
                            "driver AO_VWrite(1, 1, 0) = 0",
                            "driver AO_VWrite(1, 1, 2.5) = 0",
                            "status \"Data transfer sucessful\"",
                            "event DataSent",
                        }));
}

TEST(SinglePoint, AFaultBeforeTheRunIsTolerantEndsItWithNothingShown) {
  FakeContext ctx;
  // A gain that is no number raises a type mismatch before the first driver call, so the journal
  // stays empty.
  ctx.addChannel(0).AIGain = Variant("high");
  try {
    TransferData(ctx);
    FAIL() << "the run went on";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), err::TypeMismatch);
  }
  EXPECT_EQ(ctx.take(), Lines{});
}

}  // namespace
}  // namespace kx::test
