/*
 * Tests what making a board active does to a control's face and its channels. The fixture builds a
 * control on one board with channels 0, 1 and 2. A test changes fields of that board's record or a
 * channel's gain directly, calls Present, then reads the face elements by name. The record,
 * channels and face keep their state from one Present to the next, so the table-driven tests set
 * what a case depends on before presenting.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/collection.h"
#include "automation/convert.h"
#include "automation/property_bag.h"
#include "control/fakes.h"
#include "core/analog_io.h"
#include "devices/records.h"

namespace kx {
namespace {

constexpr int32_t kFullBoard = 25;  // every gain, both triggers, every input mode, outputs

class PresentDevice : public ::testing::Test, public test::OneBoardControl {
 protected:
  PresentDevice() : OneBoardControl(kFullBoard) {}

  void SetUp() override {
    ASSERT_NE(board, nullptr);
    control->SetChannelString(Variant("0,1,2"));
  }

  // Making the board active again presents it again.
  void Present() { control->SetActiveDevice(Variant(int16_t{1})); }

  std::shared_ptr<KestrixDAQChannel> Channel(const char* key) {
    // The result of FindKey is dereferenced unchecked, so the key has to be in the current channel
    // list: "0", "1" or "2" after SetUp.
    return ObjectAs<KestrixDAQChannel>(*control->Channels()->FindKey(key));
  }

  tk::Element& Face(const char* name) { return control->faceForm().get(name); }
};

// One gain presented under one gain code. With code 1 a gain of 50 is replaced by 1, while 10 and
// 100 stay. The gain is a Variant because a channel can hold text or a fraction: "10" becomes 10
// and 20.4 becomes 20.
struct GainCase {
  int16_t code;
  Variant gain;
  int16_t expected;
};

TEST_F(PresentDevice, BringsEveryGainIntoTheBoardsSet) {
  const std::vector<GainCase> cases = {
      {0, Variant(int16_t{10}), 1},
      {0, Variant(int16_t{1}), 1},
      {1, Variant(int16_t{50}), 1},
      {1, Variant(int16_t{10}), 10},
      {1, Variant(int16_t{100}), 100},
      {2, Variant(int16_t{2}), 2},
      {2, Variant(int16_t{5}), 1},
      {3, Variant(int16_t{20}), 20},
      {3, Variant(int16_t{0}), 1},
      {3, Variant(int16_t{-5}), 1},
      {9, Variant(int16_t{1}), 1},
      {-1, Variant(int16_t{100}), 1},
      {3, Variant(), 1},
      {1, Variant("10"), 10},
      {3, Variant(20.4), 20},
  };
  for (const GainCase& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + ", gain " + ToText(c.gain, Locale::C()));
    board->AllowedAIGains = c.code;
    for (const char* key : {"0", "1", "2"}) Channel(key)->AIGain = c.gain;
    Present();
    for (const char* key : {"0", "1", "2"}) {
      EXPECT_EQ(Channel(key)->AIGain, Variant(c.expected)) << "channel " << key;
    }
    EXPECT_EQ(Face("txtAIGain").text(), std::to_string(c.expected));
    // The box depends on the code alone: codes 9 and -1 leave it enabled although their gains end
    // at 1.
    EXPECT_EQ(Face("txtAIGain").enabled(), c.code != 0);
  }
}

TEST_F(PresentDevice, GainBoxShowsTheChannelOfTheSpinButton) {
  Channel("1")->AIGain = Variant(int16_t{20});
  // The spin button counts from 1, so 2 means the second channel, key "1", which was given the
  // gain 20.
  Face("spnChan").setValue(2);
  Present();
  EXPECT_EQ(Face("txtAIGain").text(), "20");
}

TEST_F(PresentDevice, GainThatDoesNotConvertEndsThePresentationThere) {
  // Puts the two options and the gain box in their shown or enabled state, so that the last checks
  // can tell a skipped update from one that ran.
  Present();
  ASSERT_TRUE(Face("optOutput").visible());
  ASSERT_TRUE(Face("optDTrig").visible());
  ASSERT_TRUE(Face("txtAIGain").enabled());
  board->DevType = "Changed";
  board->AllowedAIGains = 0;
  board->SupportsAO = VBool{kFalse};
  board->HasDigTrig = VBool{kFalse};
  Channel("0")->AIGain = Variant(int16_t{50});
  Channel("1")->AIGain = Variant("abc");
  Channel("2")->AIGain = Variant(int16_t{50});
  Present();
  EXPECT_EQ(Face("lblDevType").caption(), "Changed");
  // Gains are corrected in channel order. Channel 0 goes from 50 to 1 before "abc" ends the
  // presentation, so channel 2 keeps 50 and the option and gain box updates are not reached.
  EXPECT_EQ(Channel("0")->AIGain, Variant(int16_t{1}));
  EXPECT_EQ(Channel("1")->AIGain, Variant("abc"));
  EXPECT_EQ(Channel("2")->AIGain, Variant(int16_t{50}));
  EXPECT_TRUE(Face("optOutput").visible());
  EXPECT_TRUE(Face("optDTrig").visible());
  EXPECT_TRUE(Face("txtAIGain").enabled());
}

struct TriggerCase {
  bool digital;
  bool analog;
  int32_t ioType;
  int32_t ioFunction;
  bool waitShown;
  bool frameShown;  // the frame was shown before the presentation
};

TEST_F(PresentDevice, TriggerElementsFollowTheBoardAndTheOperation) {
  const std::vector<TriggerCase> cases = {
      {false, false, 1, 0, false, true},  // no trigger: the frame keeps its state
      {true, true, 0, 0, false, false},   // single point
      {true, true, 1, 0, true, true},     // waveform acquisition
      {true, false, 1, 1, false, false},  // waveform generation
      {false, true, 1, 0, true, true},
  };
  for (const TriggerCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "digital " << c.digital << ", analog " << c.analog
                                      << ", type " << c.ioType << ", function " << c.ioFunction);
    // Type and function are set while the record reports both triggers. The case's own flags come
    // afterwards, so it is Present that has to act on them.
    board->HasDigTrig = VBool{kTrue};
    board->HasAnalogTrig = VBool{kTrue};
    control->SetIOType(Variant(c.ioType));
    control->SetIOFunction(Variant(c.ioFunction));
    board->HasDigTrig = VBool{c.digital ? kTrue : kFalse};
    board->HasAnalogTrig = VBool{c.analog ? kTrue : kFalse};
    // Starting from the opposite of the expected state proves that Present sets the check box
    // itself.
    Face("chkWaitForTrig").setVisible(!c.waitShown);
    Face("frmTriggerParams").setVisible(true);
    Present();
    EXPECT_EQ(Face("chkWaitForTrig").visible(), c.waitShown);
    EXPECT_EQ(Face("frmTriggerParams").visible(), c.frameShown);
    EXPECT_EQ(Face("optDTrig").visible(), c.digital);
    EXPECT_EQ(Face("optATrig").visible(), c.analog);
  }
}

TEST_F(PresentDevice, OutputOptionFollowsAnalogOutput) {
  board->SupportsAO = VBool{kFalse};
  Present();
  EXPECT_FALSE(Face("optOutput").visible());
  board->SupportsAO = VBool{kTrue};
  Present();
  EXPECT_TRUE(Face("optOutput").visible());
}

struct ModeCase {
  bool diff;
  bool nrse;
  int16_t mode;
  const char* selected;
};

// The mode number picks the button once either flag is set: mode 2 selects optNRSE even when only
// the differential flag is true. With neither flag, or with mode 5, optRSE stays selected.
TEST_F(PresentDevice, SelectsTheBoardsInputModeWithTheFrameHidden) {
  const std::vector<ModeCase> cases = {
      {true, false, 2, "optNRSE"},
      {false, true, 0, "optDIFF"},
      {false, false, 2, "optRSE"},  // single-ended only: the selection stays
      {true, true, 5, "optRSE"},    // no button for the mode: the selection stays
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " on " << c.diff << c.nrse);
    Present();
    Face("optRSE").setValue(1);
    board->SupportsDIFFAI = VBool{c.diff ? kTrue : kFalse};
    board->SupportsNRSEAI = VBool{c.nrse ? kTrue : kFalse};
    board->AIMode = c.mode;
    Face("frmInputMode").setVisible(true);
    Present();
    EXPECT_TRUE(Face(c.selected).selected());
    EXPECT_FALSE(Face("frmInputMode").visible());
  }
}

TEST_F(PresentDevice, SelectedInputModeBecomesTheControlsMode) {
  board->SupportsDIFFAI = VBool{kTrue};
  board->AIMode = 2;
  Present();
  ASSERT_TRUE(Face("optNRSE").selected());
  MemoryPropertyBag bag;
  control->WriteProperties(bag);
  EXPECT_EQ(bag.find("AIMode"), Variant(int16_t{2}));
}

}  // namespace
}  // namespace kx
