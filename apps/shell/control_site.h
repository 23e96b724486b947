#pragma once

#include <string_view>

#include "core/site.h"
#include "host/available_memory.h"
#include "host/run_verdict.h"
#include "shell/shell_site.h"

namespace kx::shell {

// The site of one control of the shell: its own, as every control has, forwarding to the
// services that the shell shares between its controls (driver, log, locale, date, clock,
// yield, dialogs). A stop that the shell asks for (Ctrl-C) is taken by the control that
// yields next, which is the one whose operation runs. Its own watch of the shared driver
// judges every run of its control, for the verdict word.
class ControlSite final : public Site {
 public:
  explicit ControlSite(ShellSite& shared)
      : shared_(shared), judge_([&shared]() -> Driver& { return shared.driver(); }) {}

  Driver& driver() override { return judge_.driver(); }
  void propertyChanged(std::string_view name) override { shared_.propertyChanged(name); }
  const Locale& locale() const override { return shared_.locale(); }
  Date today() const override { return shared_.today(); }
  const MonotonicClock& clock() const override { return shared_.clock(); }
  void yield() override;
  tk::ModalRunner& modal() override { return shared_.modal(); }
  std::optional<uint64_t> memoryAvailable() const override { return host::AvailableMemory(); }
  void operationStarted() override { judge_.started(); }
  void operationEnded(const std::optional<Variant>& result,
                      const std::optional<std::string>& status) override {
    judge_.ended(result, status);
  }

  const host::RunJudge& judge() const { return judge_; }

 private:
  ShellSite& shared_;
  host::RunJudge judge_;
};

}  // namespace kx::shell
