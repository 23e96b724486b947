#pragma once

#include <functional>
#include <string_view>

#include "core/site.h"
#include "host/available_memory.h"
#include "host/ui_services.h"

namespace kx::wb {

// One control's site: the shared services of the workbench, and the document's hook for
// the control's change notifications.
class WorkbenchSite : public Site {
 public:
  using Changed = std::function<void(std::string_view property)>;
  WorkbenchSite(UiServices& ui, Changed changed);

  Driver& driver() override { return ui_.driver(); }
  void propertyChanged(std::string_view name) override { changed_(name); }
  const Locale& locale() const override { return locale_; }
  Date today() const override;
  // The workbench's one clock, which paces the simulated board too.
  const MonotonicClock& clock() const override { return ui_.drivers().clock(); }
  void yield() override { ui_.yield(*this); }
  tk::ModalRunner& modal() override { return ui_.modal(); }
  std::optional<uint64_t> memoryAvailable() const override { return host::AvailableMemory(); }

 private:
  UiServices& ui_;
  Changed changed_;
  Locale locale_;  // the system's, read once
};

}  // namespace kx::wb
