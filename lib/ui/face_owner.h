#pragma once

#include <memory>
#include <string>

#include "automation/locale.h"
#include "automation/variant.h"
#include "channels/channel_list.h"
#include "devices/device_selection.h"
#include "devices/records.h"
#include "engine/control_settings.h"
#include "engine/property_id.h"

namespace kx {

// The control as its face's handlers see it: the settings they store into, the boards and
// the channel records they show, the setters they run, and the run that the
// acquire/send button starts. The control implements it; a test can hand the face a fake
// and press its buttons with no control.
class FaceOwner {
 public:
  virtual ~FaceOwner() = default;

  virtual ControlSettings& settings() = 0;
  virtual const Locale& locale() const = 0;
  virtual DeviceSelection& devices() = 0;
  virtual ChannelList& channels() = 0;

  // The active board's record; nullptr when there is none.
  virtual std::shared_ptr<KestrixDAQDevice> activeRecord() = 0;

  // Runs the property's setter, as a host's put would.
  virtual void set(PropertyId property, const Variant& value) = 0;
  // Takes the channel string as the setting and as the active board's, and makes the
  // channel records match it, showing the first of them. The setter and the channel
  // string box both come here.
  virtual void applyChannelString(const std::string& s) = 0;
  // The acquisition or send; raises what the run raises.
  virtual void run() = 0;
  virtual bool running() const = 0;
};

}  // namespace kx
