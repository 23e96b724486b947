/*
 * Tests how a control finds the installed boards through the driver. Creating the control already
 * runs one query, so a test scripts the fake driver before AnalogIO::Create and then reads the
 * resulting collection, keyed by device number. Later calls to QueryDevices work on that same
 * collection, which is why a repeated query behaves differently once a board has been found. The
 * site is declared before the control in each test and so outlives it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "automation/collection.h"
#include "automation/error.h"
#include "control/fakes.h"
#include "core/analog_io.h"
#include "devices/records.h"

namespace kx {
namespace {

using test::FakeSite;

std::shared_ptr<KestrixDAQDevice> Record(AnalogIO& c, const char* key) {
  const Variant* item = c.InstalledDevices()->FindKey(key);
  return item ? ObjectAs<KestrixDAQDevice>(*item) : nullptr;
}

// Positions in the collection count from 1. An item without a key shows up as "?", so it cannot be
// overlooked in a comparison.
std::vector<std::string> Keys(AnalogIO& c) {
  std::vector<std::string> keys;
  const auto devices = c.InstalledDevices();
  for (int32_t i = 1; i <= devices->Count(); ++i) keys.push_back(devices->KeyAt(i).value_or("?"));
  return keys;
}

TEST(QueryDevices, AsksEveryNumberOnceAndReportsWhetherAnyAnswered) {
  FakeSite site;
  auto control = AnalogIO::Create(site);
  std::vector<std::string> expected;
  for (int n = 1; n <= 16; ++n)
    expected.push_back("driver Get_DAQ_Device_Info(" + std::to_string(n) + ", 15300) = -1");
  EXPECT_EQ(site.fakeDriver.calls, expected);
  EXPECT_EQ(control->InstalledDevices()->Count(), 0);
  EXPECT_EQ(control->QueryDevices(), -1);  // nothing to collide with: the query runs again

  site.fakeDriver.script.board(3, 205);
  EXPECT_EQ(control->QueryDevices(), 0);
  EXPECT_EQ(Keys(*control), std::vector<std::string>{"3"});
  EXPECT_EQ(Record(*control, "3")->Number, 3);
}

TEST(QueryDevices, DescribesEachAnsweringBoardInRisingNumber) {
  FakeSite site;
  // The boards are scripted out of order to show that the order comes from the query. Code -1
  // still yields a record, but an unsupported one with only its number filled in, while the
  // unknown code 9999 yields a supported one with 64 input channels.
  for (auto [device, code] : {std::pair{5, 206}, {2, -1}, {3, 9999}, {16, 7}})
    site.fakeDriver.script.board(static_cast<int16_t>(device), code);
  auto control = AnalogIO::Create(site);
  EXPECT_EQ(Keys(*control), (std::vector<std::string>{"2", "3", "5", "16"}));

  const auto foreign = Record(*control, "2");
  EXPECT_EQ(foreign->Number, 2);
  EXPECT_EQ(foreign->Supported, VBool{kFalse});
  EXPECT_EQ(foreign->DevTypeCode, 0);
  EXPECT_EQ(foreign->DevType, "");
  EXPECT_EQ(foreign->NumAIChannels, 0);
  EXPECT_EQ(foreign->HasDigTrig, VBool{kFalse});

  const auto unknown = Record(*control, "3");
  EXPECT_EQ(unknown->DevTypeCode, 9999);
  EXPECT_EQ(unknown->DevType, "Unknown National Instruments Device");
  EXPECT_EQ(unknown->NumAIChannels, 64);
  EXPECT_EQ(unknown->Supported, VBool{kTrue});

  const auto board = Record(*control, "5");
  EXPECT_EQ(board->Number, 5);
  EXPECT_EQ(board->DevType, "PCI-MIO-16E-4");
  EXPECT_EQ(board->NumAIChannels, 16);
  EXPECT_EQ(board->AIMode, 0);
  EXPECT_EQ(board->Supported, VBool{kTrue});

  // A board without analog channels still counts as supported.
  const auto digital = Record(*control, "16");
  EXPECT_EQ(digital->DevType, "PC-DIO-24");
  EXPECT_EQ(digital->NumAIChannels, 0);
  EXPECT_EQ(digital->Supported, VBool{kTrue});
}

// A driver whose device 1 writes a type code yet fails with a status, and whose device 2
// succeeds writing nothing; the other devices answer as scripted.
class OddAnswers : public test::FakeDriver {
 public:
  // Device 1 leaves 205 in value although its call fails, so a caller has to check the status
  // before the code. Device 2 reports success but leaves value as the caller set it.
  int16_t Get_DAQ_Device_Info(int16_t device, int32_t infoType, int32_t& value) override {
    if (device == 1) value = 205;
    if (device == 1) return -10;
    if (device == 2) return 0;
    return FakeDriver::Get_DAQ_Device_Info(device, infoType, value);
  }
};

class OddAnswersSite : public FakeSite {
 public:
  OddAnswers odd;
  Driver& driver() override { return odd; }
};

TEST(QueryDevices, SkipsFailedCallsAndCodesBelowMinusOne) {
  OddAnswersSite site;
  // A code of -3 is dropped even though the call itself succeeds; only -1 and above lead to a
  // record.
  site.odd.script.board(4, -3);
  site.odd.script.board(6, 205);
  auto control = AnalogIO::Create(site);
  // Device 2 would inherit a stale code without the fresh -2 before each call.
  EXPECT_EQ(Keys(*control), std::vector<std::string>{"6"});
}

TEST(QueryDevices, SecondQueryFailsWithDuplicateKeyAndChangesNothing) {
  FakeSite site;
  site.fakeDriver.script.board(3, 205);
  auto control = AnalogIO::Create(site);
  const auto before = Record(*control, "3");
  ASSERT_NE(before, nullptr);

  // A board that appeared at a lower number meanwhile is not added either.
  site.fakeDriver.script.board(1, 206);
  const CallResult r = HostInvokeByName(*control, "QueryDevices", MemberKind::Method, {});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error->number(), err::DuplicateKey);
  // Device 1 is asked before the colliding device 3, so a query that added boards as it went would
  // leave key "1" behind.
  EXPECT_EQ(Keys(*control), std::vector<std::string>{"3"});
  // Comparing pointers shows that the old record was kept, not replaced by an equal one.
  EXPECT_EQ(Record(*control, "3"), before);
}

}  // namespace
}  // namespace kx
