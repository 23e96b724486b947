#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>

#include "core/site.h"
#include "host/available_memory.h"
#include "host/dialog_runner.h"
#include "host/driver_choice.h"
#include "host/run_verdict.h"
#include "host/watched_driver.h"

namespace kx::cli {

// What a command of `kestrix` gives its one control: the chosen driver, numbers in the
// C locale (so that what it prints and reads does not depend on the environment), the
// system's clock and date, and a yield that sleeps.
//
// The command line takes no input while an operation runs, so the yield has nothing to
// process: it sleeps for one short tick, or until a signal (Ctrl-C) arrives, and then
// lets the watcher (the progress display) look at the control and at what the driver
// told. A long trigger wait on a real-time board thus costs one status query and one short
// sleep per pass; a board that converts only when asked is not slept for.
class CliSite : public Site {
 public:
  // How long one yield sleeps at most, on a board that runs on the system's clock.
  static constexpr std::chrono::milliseconds kTick{5};

  CliSite(host::DriverChoice& drivers, std::ostream& err);

  Driver& driver() override;
  void propertyChanged(std::string_view) override {}
  const Locale& locale() const override { return locale_; }
  Date today() const override;
  const MonotonicClock& clock() const override { return clock_; }
  void yield() override;
  tk::ModalRunner& modal() override { return dialogs_; }
  std::optional<uint64_t> memoryAvailable() const override { return host::AvailableMemory(); }
  void operationStarted() override { judge_.started(); }
  void operationEnded(const std::optional<Variant>& result,
                      const std::optional<std::string>& status) override {
    judge_.ended(result, status);
  }

  // What the driver's status queries told of the running operation.
  host::DriverProgress progress() const {
    const host::WatchedDriver* watched = judge_.opened();
    return watched ? watched->progress() : host::DriverProgress{};
  }
  // The driver's watch of the board calls (WatchedDriver); the driver is opened.
  host::WatchedDriver& watched() { return judge_.driver(); }
  // The verdict of every run of the control.
  const host::RunJudge& judge() const { return judge_; }
  // Called after each yield's sleep; empty for none.
  void watch(std::function<void()> watcher) { watcher_ = std::move(watcher); }

 private:
  host::DriverChoice& drivers_;
  host::RunJudge judge_;
  Locale locale_ = Locale::C();
  SteadyClock clock_;
  host::DialogRunner dialogs_;
  std::function<void()> watcher_;
};

}  // namespace kx::cli
