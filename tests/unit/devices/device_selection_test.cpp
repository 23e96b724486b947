/*
 * Checks how found boards become records and what is derived from them. DeviceSelection.query asks
 * a callback about board numbers and keeps a record for each that answers, which can then be
 * reached by board number or by position. The remaining tests fill a KestrixDAQDevice by hand to
 * check the channel counts, the gain and the presentation taken from it.
 */
#include "devices/device_selection.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "automation/error.h"
#include "devices/device_presentation.h"

namespace kx {
namespace {

// Boards answering at some numbers with their type codes, as a driver would; every other
// number fails.
AskTypeCode Boards(std::map<int16_t, int32_t> boards) {
  // The closure owns the map, so it stays valid after Boards returns. A failed lookup leaves code
  // as it was.
  return [boards = std::move(boards)](int16_t n, int32_t& code) -> int16_t {
    const auto board = boards.find(n);
    if (board == boards.end()) return -10401;
    code = board->second;
    return 0;
  };
}

TEST(DeviceSelection, FindsRecordsByNumberAndByPosition) {
  DeviceSelection devices;
  EXPECT_EQ(devices.query(Boards({})), -1);
  EXPECT_EQ(devices.installed()->Count(), 0);
  ASSERT_EQ(devices.query(Boards({{5, 206}, {2, 0}})), 0);

  const std::shared_ptr<KestrixDAQDevice> two = devices.record(2);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->DevType, "AT-MIO-16L-9");
  // Positions count from 1 in order of board number: board 2 is first and board 5 second, so 0, 3
  // and -1 lie outside.
  EXPECT_EQ(devices.at(1), two);
  EXPECT_EQ(devices.at(2), devices.record(5));
  EXPECT_EQ(devices.positionOf(*devices.record(5)), 2);
  for (int32_t outside : {0, 3, -1}) EXPECT_EQ(devices.at(outside), nullptr) << outside;
  EXPECT_EQ(devices.record(3), nullptr);

  KestrixDAQDevice stranger;
  EXPECT_EQ(devices.positionOf(stranger), std::nullopt);
}

TEST(DeviceSelection, ARepeatedQueryLeavesTheRecordsAsTheyWere) {
  DeviceSelection devices;
  ASSERT_EQ(devices.query(Boards({{3, 0}})), 0);
  const std::shared_ptr<KestrixDAQDevice> three = devices.record(3);
  try {
    // Board 1 is new but board 3 already has its key. The count of 1 afterwards shows that board 1
    // was not kept either, so a failed query adds nothing.
    devices.query(Boards({{1, 0}, {3, 0}}));
    FAIL() << "the second query met no key";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), err::DuplicateKey);
  }
  EXPECT_EQ(devices.installed()->Count(), 1);
  EXPECT_EQ(devices.record(3), three);
}

TEST(DeviceSelection, CopiesOnlyCountsThatFitSixteenBits) {
  DeviceSelection devices;
  KestrixDAQDevice board;
  board.NumAIChannels = 16;
  board.NumAOChannels = 2;
  devices.takeCounts(board, Locale::C());
  // Both values lie outside -32768 to 32767, so the earlier 16 and 2 stay. Plain truncation would
  // have given 4464 and 25536.
  board.NumAIChannels = 70000;
  board.NumAOChannels = -40000;
  devices.takeCounts(board, Locale::C());
  EXPECT_EQ(devices.numAIChannels(), 16);
  EXPECT_EQ(devices.numAOChannels(), 2);
}

TEST(CheckGain, KeepsAnAllowedGainAndMakesAnyOtherOne) {
  KestrixDAQDevice board;
  board.AllowedAIGains = 2;  // 1, 2, 10, 100
  EXPECT_EQ(CheckGain(&board, 10), 10);
  // 5 is not in the board's set, so the gain falls back to 1 and not to a neighbour such as 2 or
  // 10.
  EXPECT_EQ(CheckGain(&board, 5), 1);
  board.AllowedAIGains = 0;
  EXPECT_EQ(CheckGain(&board, 1), 1);
  EXPECT_THROW(CheckGain(nullptr, 1), AutomationError);
}

TEST(DevicePresentation, OffersAModeOnlyWhenTheBoardHasAChoice) {
  KestrixDAQDevice board;
  board.DevType = "PC-LPM-16";
  board.AIMode = 2;
  board.SupportsRSEAI = VBool{kTrue};
  board.HasAnalogTrig = VBool{kTrue};
  DevicePresentation p = PresentationOf(board);
  EXPECT_EQ(p.devType, "PC-LPM-16");
  // With one supported input mode there is nothing to choose, so AIMode is withheld although it is
  // set. Adding a second mode below makes the same value 2 appear.
  EXPECT_EQ(p.inputMode, std::nullopt);
  EXPECT_TRUE(p.anyTrigger());
  EXPECT_FALSE(p.digitalTrigger);
  EXPECT_FALSE(p.output);
  EXPECT_FALSE(p.gains);

  board.SupportsNRSEAI = VBool{kTrue};
  board.AllowedAIGains = 1;
  p = PresentationOf(board);
  EXPECT_EQ(p.inputMode, 2);
  EXPECT_TRUE(p.gains);
}

}  // namespace
}  // namespace kx
