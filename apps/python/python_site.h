#pragma once

#include <pybind11/pybind11.h>

#include <chrono>
#include <functional>
#include <optional>

#include "core/site.h"
#include "host/available_memory.h"
#include "host/dialog_runner.h"
#include "host/driver_choice.h"
#include "host/run_verdict.h"
#include "python/python_driver.h"

namespace kx::python {

// The site of one control of the Python module. Numbers are read and written in the C
// locale, as Python writes them.
//
// While the control yields, the interpreter lock is let go so that the program's other
// threads run. Only while a board in real time still converts does the yield sleep (one
// short tick): a board in virtual time moves only when it is polled, and one that has
// finished has nothing left to wait for. Then Python's signal handlers run: one that
// raises (Ctrl-C's KeyboardInterrupt) asks the running operation to stop through the
// host-side stop, and its exception waits until the control has returned and cleaned up.
// The same stop ends a run that passes its deadline. The progress watcher is told at most
// once per kProgressEvery, and once more when the run's last conversion is done.
class PythonSite final : public Site {
 public:
  // How long one yield sleeps at most; a signal ends the sleep early.
  static constexpr std::chrono::milliseconds kTick{2};
  static constexpr std::chrono::milliseconds kProgressEvery{50};

  explicit PythonSite(host::DriverChoice& drivers);

  Driver& driver() override;
  void propertyChanged(std::string_view) override {}
  const Locale& locale() const override { return locale_; }
  Date today() const override;
  const MonotonicClock& clock() const override { return drivers_.clock(); }
  void yield() override;
  tk::ModalRunner& modal() override { return dialogs_; }
  std::optional<uint64_t> memoryAvailable() const override { return host::AvailableMemory(); }
  void operationStarted() override { judge_.started(); }
  void operationEnded(const std::optional<Variant>& result,
                      const std::optional<std::string>& status) override {
    judge_.ended(result, status);
    judged_ = true;
  }

  // The verdict of the run since startRun(), however it was started; none when none ran.
  const host::RunVerdict* verdict() const { return judged_ ? &*judge_.last() : nullptr; }

  // A run starts: its deadline, in seconds of the board's clock (none: no limit), and
  // the watcher of its progress (empty: none).
  void startRun(std::optional<double> timeout, std::function<void(RunProgress)> progress);
  // How far a run has come, as the run's own consumer counts it (a recording's file);
  // from then on it is told instead of what the status queries say.
  void reportProgress(RunProgress progress) { reported_ = progress; }
  // The run has ended: its last progress is told, then there is no deadline and no
  // watcher any more.
  void endRun();
  // Whether the last run was stopped because it passed its deadline.
  bool timedOut() const { return timedOut_; }

  // Stops what runs, noting on the watched driver where the stop came from. Safe from
  // any thread.
  void stop(host::StopFrom from) noexcept;
  // Keeps the first Python error raised during a call into the control (a signal
  // handler's, a callback's) and stops what runs.
  void fail(pybind11::error_already_set error, host::StopFrom from = host::StopFrom::Host);
  // The error kept since the last call, handed over once.
  std::optional<pybind11::error_already_set> takeFailure();

 private:
  void letOthersRun();
  void tellProgress();

  PollingDriver& polled();

  host::DriverChoice& drivers_;
  // The chosen driver, below the judge's watch of the board calls.
  std::optional<PollingDriver> polled_;
  host::RunJudge judge_{[this]() -> Driver& { return polled(); }};
  Locale locale_ = Locale::C();
  host::DialogRunner dialogs_;
  std::optional<pybind11::error_already_set> failure_;
  std::optional<std::chrono::nanoseconds> deadline_;
  bool timedOut_ = false;
  bool judged_ = false;
  std::function<void(RunProgress)> progress_;
  std::optional<RunProgress> reported_;
  std::optional<std::chrono::nanoseconds> toldAt_;
  RunProgress told_;
};

}  // namespace kx::python
