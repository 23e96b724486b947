#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/analog_io.h"
#include "host/driver_choice.h"
#include "kestrix/control.h"
#include "sdk_site.h"

namespace kestrix::sdk {

// The embedding program's callbacks for the control's events. An exception that a
// callback throws stops the running operation and is raised again from run(), once the
// control has returned and cleaned up.
class Callbacks final : public kx::EventSink {
 public:
  explicit Callbacks(kx::Site& site) : site_(site) {}
  void add(Event event, std::function<void()> callback);
  void onEvent(kx::DispId id, std::string_view name) override;
  // Raises the first exception a callback threw since the last call, once.
  void rethrow();

 private:
  kx::Site& site_;
  std::map<Event, std::vector<std::function<void()>>> callbacks_;
  std::exception_ptr failure_;
};

}  // namespace kestrix::sdk

namespace kestrix {

struct Control::State {
  kx::host::DriverChoice drivers;
  sdk::SdkSite site{drivers};
  std::shared_ptr<sdk::Callbacks> callbacks = std::make_shared<sdk::Callbacks>(site);
  std::shared_ptr<kx::AnalogIO> control;
  std::string name = "AnalogIO1";  // the control's name in its document
  std::thread::id thread = std::this_thread::get_id();

  // The control, from the thread that created it.
  kx::AnalogIO& live();
};

}  // namespace kestrix
