#pragma once

#include <string_view>

#include "core/site.h"
#include "host/available_memory.h"
#include "shell/shell_site.h"

namespace kx::host {

// The site of one control of the shell: its own, as every control has, forwarding to the
// services that the shell shares between its controls (driver, log, locale, date, clock,
// yield, dialogs). A stop that the shell asks for (Ctrl-C) is taken by the control that
// yields next, which is the one whose operation runs.
class ControlSite final : public Site {
 public:
  explicit ControlSite(ShellSite& shared) : shared_(shared) {}

  Driver& driver() override { return shared_.driver(); }
  void propertyChanged(std::string_view name) override { shared_.propertyChanged(name); }
  const Locale& locale() const override { return shared_.locale(); }
  Date today() const override { return shared_.today(); }
  const MonotonicClock& clock() const override { return shared_.clock(); }
  void yield() override;
  tk::ModalRunner& modal() override { return shared_.modal(); }
  std::optional<uint64_t> memoryAvailable() const override { return AvailableMemory(); }

 private:
  ShellSite& shared_;
};

}  // namespace kx::host
