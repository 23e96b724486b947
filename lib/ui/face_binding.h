#pragma once

#include <cstdint>
#include <memory>

#include "devices/device_presentation.h"
#include "devices/records.h"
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

  // The Cancel button's flag, which a running waveform operation reads after each yield.
  bool cancelRequested() const { return cancelRequested_; }
  void requestCancel() { cancelRequested_ = true; }
  void clearCancelRequest() { cancelRequested_ = false; }

 private:
  void wireButtons();
  void wireOptions();
  void wireEdits();
  std::shared_ptr<KestrixDAQDevice> activeRecord();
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
