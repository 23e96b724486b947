#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "automation/events.h"
#include "core/analog_io.h"
#include "core/site.h"
#include "log/logging_driver.h"
#include "script/script_driver.h"
#include "toolkit/event_queue.h"
#include "toolkit/form.h"

namespace kx::test {

// Time that moves by a millisecond at each yield.
class StepClock : public MonotonicClock {
 public:
  std::chrono::nanoseconds time{0};
  std::chrono::nanoseconds now() const override { return time; }
};

class ClosingRunner : public tk::ModalRunner {
 public:
  void runModal(tk::Form& dialog) override { dialog.setVisible(false); }
};

// A host whose driver is the scripted one behind the logging layer: every driver call
// of a run is one line of `log`. Each yield runs onYield, as the user's input would.
class LoggedSite : public Site {
 public:
  ScriptDriver script;
  std::vector<std::string> log;
  LoggingDriver logging{script, [this](std::string line) { log.push_back(std::move(line)); }};
  StepClock stepClock;
  ClosingRunner runner;
  std::function<void()> onYield;
  int yields = 0;

  Driver& driver() override { return logging; }
  void propertyChanged(std::string_view) override {}
  const Locale& locale() const override { return userLocale; }
  Date today() const override { return Date{2024, 5, 17}; }
  const MonotonicClock& clock() const override { return stepClock; }
  void yield() override {
    ++yields;
    stepClock.time += std::chrono::milliseconds(1);
    if (onYield) onYield();
  }
  tk::ModalRunner& modal() override { return runner; }

 private:
  Locale userLocale = Locale::English();
};

// Counts the events a control fires, by name.
class EventLog : public EventSink {
 public:
  std::vector<std::string> names;
  void onEvent(DispId, std::string_view name) override { names.emplace_back(name); }
};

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
