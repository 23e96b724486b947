#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/collection.h"
#include "automation/locale.h"
#include "core/analog_io.h"
#include "core/site.h"
#include "devices/records.h"
#include "driver_interface/driver.h"
#include "log/logging_driver.h"
#include "script/script_driver.h"
#include "toolkit/event_queue.h"
#include "toolkit/form.h"

namespace kx::test {

// What a fake driver holds: the scripted driver and the lines that the logging layer
// records for it. A base of its own so that both exist before the logging layer that
// refers to them is built.
struct FakeDriverParts {
  ScriptDriver script;
  std::vector<std::string> calls;  // "driver NAME(ARG, ...) = STATUS", one per call
};

// The scripted driver behind the logging layer: tests script its boards and failures
// through `script` and read what the control called in `calls`.
class FakeDriver : public FakeDriverParts, public LoggingDriver {
 public:
  FakeDriver()
      : LoggingDriver(script, [this](std::string line) { calls.push_back(std::move(line)); }) {}
};

// Shows a dialog by hiding it again at once, as if the user had closed it.
class FakeModalRunner : public tk::ModalRunner {
 public:
  int shown = 0;
  void runModal(tk::Form& dialog) override {
    ++shown;
    dialog.setVisible(false);
  }
};

// Virtual time: it moves only when a test moves it.
class FakeClock : public MonotonicClock {
 public:
  std::chrono::nanoseconds time{0};
  std::chrono::nanoseconds now() const override { return time; }
};

// A host that records the properties it is told about. Each yield advances its clock by
// one millisecond and then runs what the test put in onYield, which may re-enter the
// control as a host's input would.
class FakeSite : public Site {
 public:
  FakeDriver fakeDriver;
  Locale userLocale = Locale::English();
  Date date{2024, 5, 17};
  FakeClock virtualClock;
  std::vector<std::string> changed;
  FakeModalRunner runner;
  std::function<void()> onYield;
  int yields = 0;
  // What the host says new buffers may take; nothing for no bound.
  std::optional<uint64_t> memoryLeft;

  Driver& driver() override { return fakeDriver; }
  void propertyChanged(std::string_view name) override { changed.emplace_back(name); }
  const Locale& locale() const override { return userLocale; }
  Date today() const override { return date; }
  const MonotonicClock& clock() const override { return virtualClock; }
  void yield() override {
    ++yields;
    virtualClock.time += std::chrono::milliseconds(1);
    if (onYield) onYield();
  }
  tk::ModalRunner& modal() override { return runner; }
  std::optional<uint64_t> memoryAvailable() const override { return memoryLeft; }
};

// A control on a host with one board, device 1 of the given type, found at creation.
struct OneBoardControl {
  explicit OneBoardControl(int32_t typeCode) {
    site.fakeDriver.script.board(1, typeCode);
    control = AnalogIO::Create(site);
    board = ObjectAs<KestrixDAQDevice>(*control->InstalledDevices()->FindKey("1"));
  }
  FakeSite site;
  std::shared_ptr<AnalogIO> control;
  std::shared_ptr<KestrixDAQDevice> board;
};

}  // namespace kx::test
