#include "ui/face_binding.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "automation/convert.h"
#include "automation/error.h"
#include "toolkit/user_input.h"

namespace kx {
namespace {

// The control as the face sees it, keeping what the face asked of it.
class FakeOwner final : public FaceOwner {
 public:
  ControlSettings& settings() override { return settings_; }
  const Locale& locale() const override { return locale_; }
  DeviceSelection& devices() override { return devices_; }
  ChannelList& channels() override { return channels_; }
  std::shared_ptr<KestrixDAQDevice> activeRecord() override { return nullptr; }
  void set(PropertyId property, const Variant& value) override {
    puts.emplace_back(property, ToText(value, Locale::C()));
  }
  void applyChannelString(const std::string& s) override { applied.push_back(s); }
  void run() override {
    ++runs;
    if (failure) Raise(failure, "the board went away");
  }
  bool running() const override { return false; }

  std::vector<std::pair<PropertyId, std::string>> puts;
  std::vector<std::string> applied;
  int runs = 0;
  int32_t failure = 0;

 private:
  Locale locale_ = Locale::C();
  ControlSettings settings_;
  DeviceSelection devices_;
  ChannelList channels_;
};

// owner is declared before face because the binding is constructed with it and must not outlive
// it.
struct Bound {
  FakeOwner owner;
  FaceBinding face{owner};
  tk::Element& operator[](FaceId id) { return face[id]; }
  void press(FaceId id) { tk::Press(face.form(), face[id]); }
  void type(FaceId id, std::string text) {
    tk::Type(face.form(), face[id], std::move(text));
    // A typed box commits when it loses the focus, so the typing ends by moving the focus to
    // another element.
    tk::Focus(face.form(), face[FaceId::cmdAqSend]);
  }
};

using Puts = std::vector<std::pair<PropertyId, std::string>>;

TEST(FaceBinding, OptionButtonsStoreTheirChoiceAndRunTheSetters) {
  Bound b;
  b[FaceId::optOutput].setVisible(true);
  b.press(FaceId::optOutput);
  b.press(FaceId::optWaveform);
  EXPECT_EQ(b[FaceId::cmdAqSend].caption(), "Send");
  EXPECT_EQ(b.owner.settings().ioFunction, 1);
  EXPECT_EQ(b.owner.settings().ioType, 1);
  EXPECT_EQ(b.owner.puts, (Puts{{PropertyId::IOFunction, "1"}, {PropertyId::IOType, "1"}}));
}

TEST(FaceBinding, TypedBoxesCommitOnlyWhatTheUserTyped) {
  Bound b;
  for (FaceId box : {FaceId::txtRate, FaceId::txtNumSamples}) b[box].setVisible(true);
  b[FaceId::txtRate].setText("999");  // the control's own text is no edit
  tk::Focus(b.face.form(), b[FaceId::txtRate]);
  tk::Focus(b.face.form(), b[FaceId::cmdAqSend]);
  EXPECT_EQ(b.owner.settings().rate, 0.0);

  b.type(FaceId::txtRate, "250");
  b.type(FaceId::txtNumSamples, "not a number");
  b.type(FaceId::txtChanStr, "0:3");
  EXPECT_EQ(b.owner.settings().rate, 250.0);
  EXPECT_EQ(b.owner.settings().numSamples, 0);
  EXPECT_EQ(b.owner.applied, std::vector<std::string>{"0:3"});
}

TEST(FaceBinding, AFailedRunIsToldOnTheStatusLine) {
  Bound b;
  b.owner.failure = err::Busy;
  b.press(FaceId::cmdAqSend);
  EXPECT_EQ(b.owner.runs, 1);
  // The error does not escape from the press; its number and description become the caption.
  EXPECT_EQ(b[FaceId::lblStatus].caption(), "Error 32764: the board went away");

  EXPECT_FALSE(b.face.cancelRequested());
  b.face.form().bringToFront(b[FaceId::cmdCancel]);
  b.press(FaceId::cmdCancel);
  EXPECT_TRUE(b.face.cancelRequested());
}

TEST(FaceBinding, ShowsTheFirstChannelAndTheBoard) {
  Bound b;
  b.owner.channels().parse("4,7", Locale::C());
  // Records are counted from 1, so this is channel 4, whose gain the face shows further down.
  b.owner.channels().recordAt(1).AIGain = Variant(int16_t{10});
  b.face.showChannels(false);
  EXPECT_EQ(b[FaceId::txtChan].text(), "4");
  EXPECT_EQ(b[FaceId::spnChan].value(), 1);
  EXPECT_EQ(b[FaceId::optAIChannel].caption(), "Channel 4");

  DevicePresentation board;
  board.analogTrigger = true;
  b.face.showDevice(board, 1, 0);
  EXPECT_EQ(b[FaceId::txtAIGain].text(), "10");
  EXPECT_TRUE(b[FaceId::chkWaitForTrig].visible());
  EXPECT_FALSE(b[FaceId::optDTrig].visible());
  EXPECT_FALSE(b[FaceId::optOutput].visible());
  // The gain is shown although this board does not let the user change it.
  EXPECT_FALSE(b[FaceId::txtAIGain].enabled());

  // An empty string is accepted and leaves no channels, so the face has to blank its box rather
  // than show a first record.
  EXPECT_TRUE(b.owner.channels().parse("", Locale::C()));
  b.face.showChannels(true);
  EXPECT_EQ(b[FaceId::txtChan].text(), "");
}

}  // namespace
}  // namespace kx
