#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "automation/collection.h"
#include "automation/dispatch.h"
#include "automation/events.h"
#include "automation/property_bag.h"
#include "automation/variant.h"
#include "core/property_table.h"
#include "core/site.h"
#include "devices/records.h"
#include "engine/engine_context.h"
#include "ui/face.h"

namespace kx {

// The data-acquisition control. It holds the plain fields of its state and offers the
// automation interface _AnalogIO; its private routines live in the files of their own
// folders (channels/parse_channel_string.cpp holds ParseChannelString, and so on).
class AnalogIO : public Dispatch, public std::enable_shared_from_this<AnalogIO> {
 public:
  // Creates a control for a host: its initialisation (the device query) runs. Raises an
  // automation error when the control cannot be created (no driver can be loaded).
  static std::shared_ptr<AnalogIO> Create(Site& site);
  ~AnalogIO() override;  // termination runs here
  AnalogIO(const AnalogIO&) = delete;
  AnalogIO& operator=(const AnalogIO&) = delete;

  // Automation: the interface table drives late binding and the type information.
  static const TypeInfo& Interface();       // _AnalogIO
  static const TypeInfo& EventInterface();  // __AnalogIO
  const TypeInfo& typeInfo() const override { return Interface(); }
  std::string_view className() const override { return "AnalogIO"; }
  Variant invoke(DispId id, MemberKind kind, std::span<const Variant> args) override;
  ConnectionPoint& events() { return events_; }

  // The host container's calls.
  void Resize();
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  void requestSize(int32_t width, int32_t height);
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag);
  tk::Form& faceForm() { return face_.form(); }

  // Typed members behind the interface table.
  std::shared_ptr<Collection> Channels();
  void SetChannelsRef(std::shared_ptr<Collection> c) { channels_ = std::move(c); }
  std::shared_ptr<Collection> InstalledDevices();
  int32_t QueryDevices();
  Variant Acquire() { return TransferData(); }
  Variant Send() { return TransferData(); }
  void ShowAboutBox();

  void SetActiveDevice(const Variant& v);
  void SetIOFunction(const Variant& v);
  void SetIOType(const Variant& v);
  void SetChannelString(const Variant& v);
  void SetShowErrors(const Variant& v);
  void SetWaitForTrigger(const Variant& v);
  void SetRate(const Variant& v);
  void SetNumSamples(const Variant& v);
  void SetNumIterations(const Variant& v);
  void SetTriggerType(const Variant& v);
  void SetTriggerSource(const Variant& v);
  void SetTriggerEdge(const Variant& v);
  void SetTriggerLevel(const Variant& v);

 private:
  explicit AnalogIO(Site& site);
  friend struct AnalogIOBindings;
  friend std::span<const PropertyRow> PropertyTable();

  // Lifecycle and persistence.
  void Initialize();
  void Terminate();
  void restoreVoltages(const PropertyBag& bag);
  void writeVoltages(PropertyBag& bag);

  // Devices.
  std::shared_ptr<KestrixDAQDevice> activeRecord();  // nullptr when there is none
  void selectDevice(KestrixDAQDevice& record);
  // Whether the wait-for-trigger choice applies: the record has a trigger, or there is
  // no record to tell.
  static bool triggersPossible(const KestrixDAQDevice* record);
  // Shows the wait-for-trigger box (and the trigger frame while the box is checked), or
  // hides both.
  void showTriggerChoice(bool show);

  // Channels.
  void ParseChannelString(const std::string& s);
  void PresentDevice(KestrixDAQDevice& record);
  int16_t CheckGain(int16_t gain);
  void SetAIMode(const Variant& v);
  void showFirstChannel();
  // Shows a channel's number, data (rounded for the face) and gain in the channel boxes.
  void showChannel(const KestrixDAQChannel& channel);

  // I/O engine: the control's side of it (the engine itself is in engine/).
  friend class ControlContext;
  Variant TransferData();
  RunSettings runSettings();

  // Face handlers.
  void wireFace();
  void onAqSendClick();
  void onInputMode(int16_t mode);
  void onDeviceSpin();
  void onSpinArrow();

  // Face handlers of the editable boxes and the channel spin button.
  void wireFaceEdits();
  // The record at the position that spnChan shows, or nullptr when there is none.
  std::shared_ptr<KestrixDAQChannel> shownChannel();
  void onChannelSpin();
  void onGainValidate();
  void onChannelStringValidate();
  void onSampleCountValidate();
  void onRateValidate();
  void onTriggerLevelValidate();
  void onVoltageChange();

  // One home for the conversions of this control, in the user's locale.
  const Locale& locale() const { return site_.locale(); }
  void notify(std::string_view property) { site_.propertyChanged(property); }

  Site& site_;
  Face face_;
  ConnectionPoint events_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool initialized_ = false;

  // The control's state: every field starts at zero, empty or none.
  std::shared_ptr<Collection> channels_;
  std::shared_ptr<Collection> installedDevices_;
  int16_t numAIChannels_ = 0;  // copies of the active device's channel counts
  int16_t numAOChannels_ = 0;
  ControlSettings settings_;
  int16_t cancelRequested_ = 0;
  bool running_ = false;  // an operation runs (and may be yielding)
};

}  // namespace kx
