#pragma once

#include <chrono>
#include <optional>

#include "core/site.h"
#include "host/available_memory.h"
#include "host/dialog_runner.h"
#include "host/driver_choice.h"
#include "host/run_verdict.h"

namespace kestrix::sdk {

// The site of one embedded control: the chosen driver, watched so that every run is
// judged as it ends; numbers in the C locale, as a C++ program writes them; the system's clock and
// date; a yield that sleeps one short tick while a board runs in real time (the embedding program
// takes no input through the control while an operation runs); the memory the system has left,
// so that a run too large for it is refused, as in every other host, before its buffers are made.
class SdkSite final : public kx::Site {
 public:
  static constexpr std::chrono::milliseconds kTick{2};

  explicit SdkSite(kx::host::DriverChoice& drivers);

  kx::Driver& driver() override { return judge_.driver(); }
  void propertyChanged(std::string_view) override {}
  const kx::Locale& locale() const override { return locale_; }
  kx::Date today() const override;
  const kx::MonotonicClock& clock() const override { return drivers_.clock(); }
  void yield() override;
  kx::tk::ModalRunner& modal() override { return dialogs_; }
  std::optional<uint64_t> memoryAvailable() const override { return kx::host::AvailableMemory(); }
  void operationStarted() override { judge_.started(); }
  void operationEnded(const std::optional<kx::Variant>& result,
                      const std::optional<std::string>& status) override {
    judge_.ended(result, status);
  }

  // The watched driver (opened on the first call) and the verdict of the last run.
  kx::host::RunJudge& judge() { return judge_; }

 private:
  kx::host::DriverChoice& drivers_;
  kx::host::RunJudge judge_;
  kx::Locale locale_ = kx::Locale::C();
  kx::host::DialogRunner dialogs_;
};

}  // namespace kestrix::sdk
