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
#include "channels/channel_list.h"
#include "core/property_table.h"
#include "core/site.h"
#include "devices/device_selection.h"
#include "devices/records.h"
#include "engine/engine_context.h"
#include "engine/recorder.h"
#include "ui/face_binding.h"
#include "ui/face_owner.h"

namespace kx {

class ControlRecording;

// The data-acquisition control. It offers the automation interface _AnalogIO and wires
// the parts it owns: its settings, the boards it found (DeviceSelection), its channel
// records (ChannelList), its face (FaceBinding, which reaches the control only as a
// FaceOwner) and, for the length of a run, the I/O engine (through ControlContext).
class AnalogIO : public Dispatch, public std::enable_shared_from_this<AnalogIO>, private FaceOwner {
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
  void SetChannelsRef(std::shared_ptr<Collection> c) { channels_.replace(std::move(c)); }
  std::shared_ptr<Collection> InstalledDevices();
  int32_t QueryDevices();
  Variant Acquire() { return TransferData(); }
  Variant Send() { return TransferData(); }
  void ShowAboutBox();

  // A continuous recording from the control's settings into `sink`, until the plan's
  // end, the host's stop or the first failure (engine/recorder.h). It is no member of
  // the automation interface; it is refused while an operation runs, as a second
  // Acquire is.
  RecordingVerdict record(const RecordingPlan& plan, RecordingSink& sink);
  // The same recording a pass at a time, for a host that steps it from its own loop
  // (core/control_recording.h): the control is held and busy until it is let go.
  std::unique_ptr<ControlRecording> startRecording(const RecordingPlan& plan, RecordingSink& sink);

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
  std::shared_ptr<KestrixDAQDevice> activeRecord() override;  // nullptr when there is none
  void selectDevice(KestrixDAQDevice& record);
  void PresentDevice(KestrixDAQDevice& record);

  // Channels.
  void applyChannelString(const std::string& s) override;
  void ParseChannelString(const std::string& s);
  void takeFaceChannelString();
  void SetAIMode(const Variant& v);

  // I/O engine: the control's side of it (the engine itself is in engine/).
  friend class ControlContext;
  friend class ControlRecording;
  Variant TransferData();
  // A run or a recording is refused while another one yields.
  void refuseWhileRunning() const;
  RunSettings runSettings();

  // What the face asks of the control.
  ControlSettings& settings() override { return settings_; }
  DeviceSelection& devices() override { return devices_; }
  ChannelList& channels() override { return channels_; }
  void set(PropertyId property, const Variant& value) override;
  void run() override { TransferData(); }
  bool running() const override { return running_; }

  // One home for the conversions of this control, in the user's locale.
  const Locale& locale() const override { return site_.locale(); }
  void notify(PropertyId property) { site_.propertyChanged(Row(property).name); }

  Site& site_;
  FaceBinding face_;
  ConnectionPoint events_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool initialized_ = false;

  // The control's state: every field starts at zero, empty or none.
  DeviceSelection devices_;
  ChannelList channels_;
  ControlSettings settings_;
  bool running_ = false;  // an operation runs (and may be yielding)
};

}  // namespace kx
