#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "automation/events.h"
#include "control/fakes.h"
#include "core/analog_io.h"
#include "script/script_driver.h"
#include "toolkit/form.h"

namespace kx::test {

// The tests' host (test::FakeSite): the scripted driver behind the logging layer, a
// millisecond of virtual time and onYield at each yield. `script` scripts the driver and
// `log` holds every driver call of a run, one line each.
struct LoggedSite : FakeSite {
  ScriptDriver& script = fakeDriver.script;
  std::vector<std::string>& log = fakeDriver.calls;
};

// Counts the events a control fires, by name.
class EventLog : public EventSink {
 public:
  std::vector<std::string> names;
  void onEvent(DispId, std::string_view name) override { names.emplace_back(name); }
};

// The status that the fault sweeps inject: one that no driver call makes by itself.
inline constexpr int16_t kInjected = -10777;

// The function name of a driver log line, `driver NAME(...) = STATUS`.
inline std::string_view FunctionOf(std::string_view line) {
  constexpr std::string_view kPrefix = "driver ";
  if (!line.starts_with(kPrefix)) return {};
  line.remove_prefix(kPrefix.size());
  return line.substr(0, line.find('('));
}

// The face as every run must leave it: the acquire/send button in front of Cancel and
// enabled, and the settings frame enabled.
inline bool FaceRestored(AnalogIO& control) {
  tk::Form& face = control.faceForm();
  const tk::Element& send = face.get("cmdAqSend");
  return send.enabled() && face.get("Frame1").enabled() &&
         face.isInFront(send, face.get("cmdCancel"));
}

}  // namespace kx::test
