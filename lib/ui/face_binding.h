#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "devices/device_presentation.h"
#include "devices/records.h"
#include "engine/control_settings.h"
#include "ui/face.h"
#include "ui/face_owner.h"

namespace kx {

// The face with its handlers: it shows what the control tells it to, and hands the
// user's clicks and typing to the control through FaceOwner.
class FaceBinding {
 public:
  explicit FaceBinding(FaceOwner& owner);
  FaceBinding(const FaceBinding&) = delete;
  FaceBinding& operator=(const FaceBinding&) = delete;

  tk::Element& operator[](FaceId id) const { return face_[id]; }
  tk::Form& form() { return face_.form(); }

  // Shows a channel's number, data (rounded for the face) and gain in the channel boxes.
  void showChannel(const KestrixDAQChannel& channel);
  // After a parse: the first record (or, for an empty string, empty channel boxes) and
  // the channel spin button's range.
  void showChannels(bool cleared);
  // The board's face, once its gains are checked: the gain of the channel shown, the
  // input mode, the trigger choice for the operation chosen, and what the board offers.
  void showDevice(const DevicePresentation& device, int32_t ioType, int32_t ioFunction);
  // Shows the wait-for-trigger box (and the trigger frame while the box is checked), or
  // hides both.
  void showTriggerChoice(bool show);

  // What each setter shows of its setting, in one call (face_shows_settings.cpp). A box
  // is the one the property table names for the setting (or for its value).
  void showText(FaceId box, const std::string& text);
  void showCheck(FaceId box, int32_t value);
  // Selects the option button of a 0-or-1 setting's value.
  void showChoice(FaceId option);
  // The acquire/send button's caption for the function.
  void showFunctionCaption(int32_t ioFunction);
  // The function's elements; `triggers`: the active board offers a trigger.
  void showFunction(const ControlSettings& s, FaceId option, bool triggers);
  // The operation type's elements; `offerTrigger`: waiting for a trigger can be chosen.
  void showOperationType(const ControlSettings& s, FaceId option, bool offerTrigger);
  void showTriggerType(FaceId option, bool analog);
  // The box, and the trigger frame: shown when `frame` and some board is installed.
  void showWaitForTrigger(FaceId box, int16_t value, bool frame, bool anyBoard);
  void showInputMode(FaceId option);
  // The active board's number in its box and, when the spin button reaches it, its
  // position there.
  void showActiveDevice(FaceId box, const std::string& number, std::optional<int32_t> position);
  void showDeviceType(const std::string& caption);
  void showNoBoards();
  // A new control: the spin button's range over the boards found, and its button.
  void showBoardCount(int32_t count);
  void showAqSendButton();

  // What a run shows and reads (face_shows_run.cpp).
  void showStatus(std::string text);
  void showVoltage(std::string text);
  // The position that the channel spin button shows.
  int32_t shownChannelPosition() const;
  void enableSettings(bool enabled);
  void bringToFront(FaceId button);
  // The channel string as its box holds it, which a run takes as its setting.
  const std::string& channelStringText() const;

  // The Cancel button's flag, which a running waveform operation reads after each yield.
  bool cancelRequested() const { return cancelRequested_; }
  void requestCancel() { cancelRequested_ = true; }
  void clearCancelRequest() { cancelRequested_ = false; }

 private:
  void wireButtons();
  void wireOptions();
  void wireEdits();
  // The record at the position that spnChan shows, or nullptr when there is none.
  std::shared_ptr<KestrixDAQChannel> shownChannel();
  void showFirstChannel();

  void onAqSendClick();
  void onInputMode(int16_t mode);
  void onDeviceSpin();
  void onSpinArrow();
  void onChannelSpin();
  void onGainValidate();
  void onChannelStringValidate();
  void onSampleCountValidate();
  void onRateValidate();
  void onTriggerLevelValidate();
  void onVoltageChange();

  FaceOwner& owner_;
  Face face_;
  bool cancelRequested_ = false;
};

}  // namespace kx
