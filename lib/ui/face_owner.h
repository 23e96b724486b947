#pragma once

#include <string>
#include <string_view>

#include "automation/locale.h"
#include "automation/variant.h"
#include "channels/channel_list.h"
#include "devices/device_selection.h"
#include "engine/control_settings.h"

namespace kx {

// The control as its face's handlers see it: the settings they store into, the boards and
// the channel records they show, the setters they run by name, and the run that the
// acquire/send button starts. The control implements it; a test can hand the face a fake
// and press its buttons with no control.
class FaceOwner {
 public:
  virtual ~FaceOwner() = default;

  virtual ControlSettings& settings() = 0;
  virtual const Locale& locale() const = 0;
  virtual DeviceSelection& devices() = 0;
  virtual ChannelList& channels() = 0;

  // Runs the property's setter, as a host's put would.
  virtual void set(std::string_view property, const Variant& value) = 0;
  // Makes the channel records match the string and shows the first of them.
  virtual void parseChannelString(const std::string& s) = 0;
  // The acquisition or send; raises what the run raises.
  virtual void run() = 0;
  virtual bool running() const = 0;
};

}  // namespace kx
